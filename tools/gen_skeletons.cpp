// Writes the game's sample skeletons into data/Spine/ (or the folder given as the first
// argument): the nine characters, the level objects, the menu button, the HUD gauge and the
// intro's scenes, each a folder with its atlas, skeleton JSON and page pictures.
// The output is checked in; running this again gives the same bytes.
#include "SkeletonCast.h"
#include "SkeletonIntro.h"
#include "SkeletonProps.h"

#include <cstdio>

int main(int argc, char** argv) {
    std::filesystem::path root = argc > 1 ? argv[1] : "data/Spine";
    std::vector<Kit::SkeletonBuilder> all;
    for (const Cast::Look& look : Cast::Looks())
        all.push_back(Cast::Character(look));
    for (Kit::SkeletonBuilder& skeleton : Props::All())
        all.push_back(std::move(skeleton));
    for (Kit::SkeletonBuilder& skeleton : Intro::All())
        all.push_back(std::move(skeleton));
    for (const Kit::SkeletonBuilder& skeleton : all) {
        skeleton.Write(root);
        std::printf("%s\n", (root / skeleton.Name()).string().c_str());
    }
    return 0;
}
