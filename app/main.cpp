#include "app/exception_display.h"
#include "app/pindoro_application.h"
#include "app/window_icon.h"
#include "board/board_form.h"

#include <memory>

int main(int argc, char** argv)
{
    PindoroApplication app(argc, argv);
    std::unique_ptr<TForm1> form;
    try {
        form = std::make_unique<TForm1>();
        new WindowIconAfterFirstFrame(form.get());
        form->show();
        app.exec();
    } catch (const std::exception& error) {
        ShowException(error);
    }
    return 0;
}
