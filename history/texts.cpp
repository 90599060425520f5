#include "history/texts.h"

#include <cstdio>

#include "platform/text/text.h"

std::string HistoryCaption() {
    return Cp932("成績の記録");
}

std::string HistoryRefusedText(const std::string& fileName) {
    return Cp932("「") + fileName +
           Cp932("」は壊れているか、このゲームの記録ではないため使えません。"
                 "ファイルはそのまま残してあります。別の名前に変えるか別の場所へ移すと、"
                 "次のゲームから新しい記録が始まります。それまでは記録せずに遊べます。");
}

std::string HistoryUnwritableText(const std::string& fileName) {
    return Cp932("成績を「") + fileName +
           Cp932("」に書き込めません（ディスクの空き、フォルダーの書き込み許可、"
                 "ほかのプログラムによるロックを確かめてください）。"
                 "成績はメモリーに残し、次に書き込めたときに保存します。");
}

std::string ProgressSummary(int64_t runs, const std::string& latest, const std::string& best,
                            const std::string& average) {
    return std::to_string(runs) + Cp932(" 回。最新 ") + latest + Cp932(" 秒、最短 ") + best +
           Cp932(" 秒、直近10回の平均 ") + average + Cp932(" 秒");
}

std::string RunMoment(int year, unsigned month, unsigned day, int hour, int minute) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d UTC", year, month, day, hour,
                  minute);
    return text;
}

std::string ExportCaption() {
    return Cp932("CSV に書き出す");
}

std::string ExportFailedText(const std::string& fileName) {
    return Cp932("「") + fileName + Cp932("」に書き出せませんでした。");
}

std::string DeleteWithRunsQuestion(const std::string& name, int64_t runs) {
    return Cp932("「") + name + Cp932("」と記録 ") + std::to_string(runs) +
           Cp932(" 回分を削除しますか？");
}
