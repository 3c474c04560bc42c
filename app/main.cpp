#include "app/exception_display.h"
#include "app/pindoro_application.h"
#include "board/board_form.h"

#include <QFile>
#include <QIcon>
#include <memory>

namespace
{

QIcon BoardIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const QString name = QStringLiteral(":/icons/pindoro-%1.png").arg(size);
        if (QFile::exists(name))
            icon.addFile(name, QSize(size, size));
    }
    return icon;
}

} // namespace

int main(int argc, char** argv)
{
    PindoroApplication app(argc, argv);
    std::unique_ptr<TForm1> form;
    try {
        app.setWindowIcon(BoardIcon());
        form = std::make_unique<TForm1>();
        form->show();
        app.exec();
    } catch (const std::exception& error) {
        ShowException(error);
    }
    return 0;
}
