// Built only by Lint.FailsOnAPlantedFinding, once with the project's
// clang-tidy and once with its cppcheck: each must fail the build on the
// finding planted here, a variable read before it is set
// (cppcoreguidelines-init-variables, uninitvar).
int plantedFinding();

int plantedFinding()
{
    int value;
    return value;
}
