#include "app/board_program.h"

int main(int argc, char** argv)
{
    return RunBoardProgram(argc, argv, WindowIcon::AfterFirstFrame);
}
