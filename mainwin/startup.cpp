#include "mainwin/startup.h"

#include "mainwin/mainwin.h"
#include "platform/forms/application.h"
#include "project.h"

int RunZorvikVexo(int argc, char** argv) {
    int status = 0;
    try {
        Application->Initialize(argc, argv);
        Application->SetDesktopFileName(ZV_APP_ID);
        Application->Title = "Zorvik Vexo";
        Application->HelpFile = "Zrkvexo.hlp";
        Application->CreateForm(MainWindow);
        Application->Run();
    } catch (const Exception& e) {
        Application->ShowException(e);
        // A program that could not start tells its caller so.
        status = 1;
    }
    MainWindow = nullptr;
    Application->Finalize();
    return status;
}
