/*
 * Builds the history's texts for the user. Each one passes its Japanese source through Tr in the
 * "history" context. A file or player name then goes in for %1 through Arg, and a count goes in
 * for %n through Tr's numeric argument.
 */
#include "history/texts.h"

#include <cstdio>

#include "platform/language/translate.h"

std::string HistoryCaption() {
    return Tr("history", "成績の記録");
}

std::string HistoryRefusedText(const std::string& fileName) {
    return Arg(Tr("history",
                  "「%1」は壊れているか、このゲームの記録ではないため使えません。"
                  "ファイルはそのまま残してあります。別の名前に変えるか別の場所へ移すと、"
                  "次のゲームから新しい記録が始まります。それまでは記録せずに遊べます。"),
               fileName);
}

std::string HistoryUnwritableText(const std::string& fileName) {
    return Arg(Tr("history",
                  "成績を「%1」に書き込めません（ディスクの空き、フォルダーの書き込み許可、"
                  "ほかのプログラムによるロックを確かめてください）。"
                  "成績はメモリーに残し、次に書き込めたときに保存します。"),
               fileName);
}

std::string ProgressSummary(int64_t runs, const std::string& latest, const std::string& best,
                            const std::string& average) {
    // The times come already formatted from the caller and are joined between separately
    // translated fragments. Only the first fragment takes the run count for its %n.
    return Tr("history", "%n 回。最新 ", nullptr, runs) + latest + Tr("history", " 秒、最短 ") +
           best + Tr("history", " 秒、直近10回の平均 ") + average + Tr("history", " 秒");
}

std::string RunMoment(int year, unsigned month, unsigned day, int hour, int minute) {
    char text[32];
    // Year four digits, the rest two each; snprintf never writes past the 32 bytes, which hold
    // even a ten-digit year in this form.
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d", year, month, day, hour, minute);
    return text;
}

std::string ExportCaption() {
    return Tr("history", "CSV に書き出す");
}

std::string ExportFailedText(const std::string& fileName) {
    return Arg(Tr("history", "「%1」に書き出せませんでした。"), fileName);
}

std::string DeleteWithRunsQuestion(const std::string& name, int64_t runs) {
    // The count goes in first: a name may hold "%n" itself.
    return Arg(Tr("history", "「%1」と記録 %n 回分を削除しますか？", nullptr, runs), name);
}

std::string HistoryNotDeletedText(const std::string& name, const std::string& fileName) {
    std::string text =
        Tr("history", "「%1」の記録を「%2」から削除できません（ほかのプログラムによるロック、"
                      "フォルダーの書き込み許可、ディスクの空きを確かめてください）。"
                      "プレイヤーは削除していません。");
    // The file name goes in by hand for %2, and the player name then goes in through Arg for %1.
    text.replace(text.find("%2"), 2, fileName);
    return Arg(text, name);
}
