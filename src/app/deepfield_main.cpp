// The executable's entry: the game reads no command line.
#include "core/core_main.h"

int main()
{
    return WinMain();
}
