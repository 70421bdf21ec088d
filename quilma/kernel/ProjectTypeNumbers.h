#pragma once
// The lowest number that no module of a project uses after a default type
// name's prefix ("Type", "EType", "SType"), kept between questions so that
// making classes one after another does not walk again through the numbers
// other modules use. What is kept holds while no module's index frees a
// number and the project's modules stay the same.

#include <string>
#include <unordered_map>
#include <vector>

class QLMBasicModule;

class ProjectTypeNumbers
{
public:
    // The lowest number from 1 that none of the modules' type indexes uses
    // after the prefix.
    int LowestFree(const std::vector<QLMBasicModule*>& modules, const char* prefix);

private:
    struct Kept
    {
        bool valid = false;
        std::vector<QLMBasicModule*> modules;
        unsigned long long freed = 0;
        int number = 1;
    };
    std::unordered_map<std::string, Kept> m_kept;
};
