// PEWS: the menu, filled from the installation's PEWS.INI.
#include "menus/menus.h"

int main() { return pews::menus::MenuMain("PEWS", pews::menus::RunPews); }
