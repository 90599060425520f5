/*
 * Sends each system query to the replacement set through SetSystemQueries when that member is set,
 * and otherwise to the real Linux reader. The replacements live in one function-local static that
 * is created on first use.
 */
#include "platform/system/sysquery.h"

#include <utility>

#include "platform/system/keyboardconfig.h"
#include "platform/system/keyboardmodel.h"
#include "platform/system/meminfo.h"
#include "platform/system/osversion.h"

namespace {

TSystemQueries& Queries() {
    static TSystemQueries queries;
    return queries;
}

int RealKeyboardType(int typeFlag) {
    // Only typeFlag 0 is answered; any other flag gives 0 without reading the keyboard.
    if (typeFlag != 0)
        return 0;
    const TKeyboardNames names = ReadKeyboardNames();
    return KeyboardTypeOfModel(names.model, names.layout);
}

} // namespace

bool GetVersionEx(TOSVersionInfo& info) {
    return Queries().Version ? Queries().Version(info) : ReadOsVersion(info);
}

int GetKeyboardType(int typeFlag) {
    return Queries().KeyboardType ? Queries().KeyboardType(typeFlag) : RealKeyboardType(typeFlag);
}

void GlobalMemoryStatus(TMemoryStatus& status) {
    if (Queries().MemoryStatus)
        Queries().MemoryStatus(status);
    else
        ReadMemoryStatus(status);
}

void SetSystemQueries(TSystemQueries queries) {
    // Replaces all three queries at once, so a member left empty returns to its real query.
    Queries() = std::move(queries);
}
