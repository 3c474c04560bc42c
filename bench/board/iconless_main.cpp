// The board's program without its window icon: measures what decoding the
// icon costs the start-up.
#include "app/board_program.h"

int main(int argc, char** argv)
{
    return RunBoardProgram(argc, argv, WindowIcon::None);
}
