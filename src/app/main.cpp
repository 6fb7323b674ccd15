/*
 * Passes the arguments to VantrelMain and returns its exit code.
 */
#include "Vantrel.h"

int main(int argc, char** argv)
{
    return VantrelMain(argc, argv);
}
