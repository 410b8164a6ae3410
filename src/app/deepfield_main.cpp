// The executable's entry: the game reads no command line.
#include "core/core.h"

int main()
{
    return WinMain();
}
