// Any bytes as the build list: it gives a list of distinct, plain scene names whose build
// indexes match their places, or nothing at all (with the reason logged), never half a list.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/scene/Assets.h"
#include "engine/scene/BuildList.h"

using namespace engine;
using fuzzsupport::Fail;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (Assets::SetRoot(fuzzsupport::ScratchDir() + "/assets"), true);
    (void)ready;
    fuzzsupport::WriteScratch("assets/scenes/build.json", fuzzsupport::Text(data, size));
    BuildList::Reload();
    const auto& names = BuildList::Scenes();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!Assets::IsSafeName(names[i])) Fail("an unsafe scene name: " + names[i]);
        if (BuildList::IndexOf(names[i]) != int(i)) Fail("scene \"" + names[i] + "\" listed twice or misplaced");
        if (BuildList::NameOf(int(i)) != names[i]) Fail("build index and name disagree");
    }
    if (!BuildList::NameOf(int(names.size())).empty() || !BuildList::NameOf(-1).empty()) Fail("a name outside the list");
    fuzzsupport::ForgetLog();
    return 0;
}
