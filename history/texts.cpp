#include "history/texts.h"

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

std::string DeleteWithRunsQuestion(const std::string& name, int64_t runs) {
    return Cp932("「") + name + Cp932("」と記録 ") + std::to_string(runs) +
           Cp932(" 回分を削除しますか？");
}
