/*
 * Starts the restarter by handing the arguments to Rekindle::main.
 */
#include "restarter/rekindlemain.h"

int main(int argc, char *argv[])
{
    return Rekindle::main(argc, argv);
}
