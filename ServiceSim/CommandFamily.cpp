#include "CommandFamily.h"

namespace {
std::vector<FamilyRegistry::Factory>& factories()
{
    // Function-local so registration from other files' static objects works
    // whatever the order of initialisation.
    static std::vector<FamilyRegistry::Factory> list;
    return list;
}
} // namespace

bool FamilyRegistry::add(Factory factory)
{
    factories().push_back(std::move(factory));
    return true;
}

std::vector<std::unique_ptr<CommandFamily>> FamilyRegistry::createAll()
{
    std::vector<std::unique_ptr<CommandFamily>> families;
    for (const Factory& f : factories())
        families.push_back(f());
    return families;
}
