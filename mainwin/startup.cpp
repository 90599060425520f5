#include "mainwin/startup.h"

#include <cstdlib>

#include "mainwin/mainwin.h"
#include "platform/files/datafolder.h"
#include "platform/forms/application.h"
#include "project.h"

std::optional<std::string> InstalledAssets() {
    return BesideBinary(ZV_DATA_FROM_BINARY);
}

std::string GameDataFolder() {
    return UserDataHome() + "/zorvik-vexo";
}

namespace {

// Installed, the game plays in the user's data folder, which it prepares
// itself; run where it was built, it plays in the folder it was started in.
bool EnterUserDataFolder() {
    const auto assets = InstalledAssets();
    if (!assets)
        return true;
    try {
        EnterDataFolder(GameDataFolder(), *assets, {"bomb.wav", "Zrkvexo.hlp", "Zrkvexo.en.hlp"});
    } catch (const Exception& e) {
        Application->ShowException(e);
        return false;
    }
    return true;
}

} // namespace

int RunZorvikVexo(int argc, char** argv) {
    int status = EXIT_SUCCESS;
    try {
        Application->Initialize(argc, argv);
        Application->SetDesktopFileName(ZV_APP_ID);
        Application->Title = "Zorvik Vexo";
        Application->HelpFile = "Zrkvexo.hlp";
        if (EnterUserDataFolder()) {
            Application->CreateForm(MainWindow);
            Application->Run();
        } else {
            status = EXIT_FAILURE;
        }
    } catch (const Exception& e) {
        Application->ShowException(e);
        // A program that could not start tells its caller so.
        status = EXIT_FAILURE;
    }
    MainWindow = nullptr;
    Application->Finalize();
    return status;
}
