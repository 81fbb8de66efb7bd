/*
 * Builds a resource address from the running executable's path and a number.
 */
#include "shell/ResourceUrl.h"

#include "host/Host.h"

std::string ResourceUrl(int number)
{
    return "res://" + TheHost().ExecutablePath() + "/" + std::to_string(number);
}
