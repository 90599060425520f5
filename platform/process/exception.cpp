/*
 * Turns errno values into reasons the user can read and builds the file errors' messages, all as
 * code page 932 bytes from Tr. The file name fills the "%1" of a translated pattern through Arg,
 * and a reason follows in full-width parentheses.
 */
#include "platform/process/exception.h"

#include <cerrno>
#include <cstring>

#include "platform/language/translate.h"
#include "platform/text/text.h"

std::string SystemErrorReason(int errnum) {
    // Where two errno values share a case, they give the same text.
    switch (errnum) {
    case 0:
        return {};
    case ENOSPC:
        return Tr("process", "ディスクの空き容量が足りません");
    case EDQUOT:
        return Tr("process", "ディスクの使用量の上限を超えています");
    case EACCES:
    case EPERM:
        return Tr("process", "アクセスが拒否されました");
    case EROFS:
        return Tr("process", "読み取り専用のファイルシステムです");
    case EIO:
        return Tr("process", "入出力エラーが発生しました");
    case EEXIST:
        return Tr("process", "同じ名前のものがすでにあります");
    case EISDIR:
        return Tr("process", "フォルダーです");
    case ENOTDIR:
        return Tr("process", "パスの途中にフォルダーでないものがあります");
    case ELOOP:
        return Tr("process", "シンボリックリンクをたどれません");
    case ENOENT:
        return Tr("process", "ファイルまたはフォルダーが見つかりません");
    case ENAMETOOLONG:
        return Tr("process", "ファイル名が長すぎます");
    case EMLINK:
        return Tr("process", "リンクが多すぎます");
    case EBUSY:
    case ETXTBSY:
        return Tr("process", "ファイルが使用中です");
    case EMFILE:
    case ENFILE:
        return Tr("process", "開いているファイルが多すぎます");
    case ENOMEM:
        return Tr("process", "メモリが足りません");
    case EFBIG:
        return Tr("process", "ファイルが大きすぎます");
    case ENXIO:
    case ENODEV:
        return Tr("process", "デバイスが見つかりません");
    case EXDEV:
        return Tr("process", "別のファイルシステムには移せません");
    case ENOLCK:
        return Tr("process", "ファイルをロックできません");
    case ESTALE:
        return Tr("process", "ネットワーク上のファイルが無効になりました");
    case ETIMEDOUT:
        return Tr("process", "応答がありません");
    case EINTR:
        return Tr("process", "処理が中断されました");
    default: {
        char buffer[256];
        // This form of strerror_r returns the text itself, which need not be in buffer.
        const char* text = strerror_r(errnum, buffer, sizeof buffer);
        // When the system's text cannot be converted from UTF-8, "errno" and the number stand in
        // its place.
        return Tr("process", "システムのエラー：") +
               Utf8ToCp932(text).value_or("errno " + std::to_string(errnum));
    }
    }
}

std::string WithReason(const std::string& text, int errnum) {
    const std::string reason = SystemErrorReason(errnum);
    // For example, ENOSPC gives the pattern's text followed by "（", the disk-space reason and "）",
    // while 0 gives an empty reason and leaves the text unchanged. The parentheses pass through Tr
    // so that a catalogue can give its own.
    return reason.empty() ? text : text + Tr("process", "（") + reason + Tr("process", "）");
}

EFOpenError::EFOpenError(const std::string& fileName)
    : Exception(Arg(Tr("process", "ﾌｧｲﾙ %1 は開けません"), fileName)) {}

EFCreateError::EFCreateError(const std::string& fileName)
    : Exception(Arg(Tr("process", "ﾌｧｲﾙ %1 を作成できません"), fileName)) {}

EFCreateError::EFCreateError(const std::string& fileName, int errnum)
    : Exception(WithReason(Arg(Tr("process", "ﾌｧｲﾙ %1 を作成できません"), fileName), errnum)) {}

// Unlike the errno form, this one always adds the parentheses, even around an empty reason.
EFCreateError::EFCreateError(const std::string& fileName, const std::string& reason)
    : Exception(Arg(Tr("process", "ﾌｧｲﾙ %1 を作成できません"), fileName) + Tr("process", "（") +
                reason + Tr("process", "）")) {}
