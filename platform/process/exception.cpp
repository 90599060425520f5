#include "platform/process/exception.h"

#include <cerrno>
#include <cstring>

#include "platform/text/text.h"

std::string SystemErrorReason(int errnum) {
    switch (errnum) {
    case 0:
        return {};
    case ENOSPC:
        return Cp932("ディスクの空き容量が足りません");
    case EDQUOT:
        return Cp932("ディスクの使用量の上限を超えています");
    case EACCES:
    case EPERM:
        return Cp932("アクセスが拒否されました");
    case EROFS:
        return Cp932("読み取り専用のファイルシステムです");
    case EIO:
        return Cp932("入出力エラーが発生しました");
    case ENOTDIR:
    case EEXIST:
        return Cp932("同じ名前のファイルがあります");
    default: {
        char buffer[256];
        const char* text = strerror_r(errnum, buffer, sizeof buffer);
        return Utf8ToCp932(text).value_or("errno " + std::to_string(errnum));
    }
    }
}

std::string WithReason(const std::string& text, int errnum) {
    const std::string reason = SystemErrorReason(errnum);
    return reason.empty() ? text : text + Cp932("（") + reason + Cp932("）");
}

EFOpenError::EFOpenError(const std::string& fileName)
    : Exception(Cp932("ﾌｧｲﾙ ") + fileName + Cp932(" は開けません")) {}

EFCreateError::EFCreateError(const std::string& fileName)
    : Exception(Cp932("ﾌｧｲﾙ ") + fileName + Cp932(" を作成できません")) {}

EFCreateError::EFCreateError(const std::string& fileName, int errnum)
    : Exception(WithReason(Cp932("ﾌｧｲﾙ ") + fileName + Cp932(" を作成できません"), errnum)) {}

EFCreateError::EFCreateError(const std::string& fileName, const std::string& reason)
    : Exception(Cp932("ﾌｧｲﾙ ") + fileName + Cp932(" を作成できません") + Cp932("（") + reason +
                Cp932("）")) {}
