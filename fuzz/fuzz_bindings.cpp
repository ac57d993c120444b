// Any bytes as the bindings file: every mistake is a message naming the file and a line, and
// every binding that loads has one source and exactly one target. What loads, written as the
// settings write the player's file, reads back without a mistake to the same table.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/core/Utf8.h"
#include "engine/input/Bindings.h"

using namespace engine;
using fuzzsupport::Fail;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> errors;
    const BindingTable table = Bindings::Parse(fuzzsupport::Text(data, size), "bindings.json", errors);
    for (const std::string& e : errors) {
        if (e.rfind("bindings.json", 0) != 0) Fail("a message without the file: " + e);
        if (!utf8::IsValid(e)) Fail("a message that is not UTF-8");
    }
    if (!std::isfinite(table.stickDeadZone)) Fail("dead zone not a number");
    for (const Binding& b : table.bindings) {
        if (b.button.empty() == b.axis.empty()) Fail("a binding without exactly one target");
        if (b.line < 1) Fail("a binding without its line");
        if (!std::isfinite(b.value) || !std::isfinite(b.scale) || !std::isfinite(b.threshold))
            Fail("a binding with a value that is not a number");
    }

    std::vector<std::string> again;
    const BindingTable back = Bindings::Parse(Bindings::Write(table), "written.json", again);
    if (!again.empty()) Fail("a written table does not read back: " + again.front());
    if (back.stickDeadZone != table.stickDeadZone || back.bindings.size() != table.bindings.size())
        Fail("a written table reads back another size or dead zone");
    for (std::size_t i = 0; i < table.bindings.size(); ++i) {
        const Binding &a = table.bindings[i], &b = back.bindings[i];
        if (a.from != b.from || a.key != b.key || a.padButton != b.padButton || a.padAxis != b.padAxis ||
            a.button != b.button || a.axis != b.axis || a.value != b.value || a.scale != b.scale || a.threshold != b.threshold)
            Fail("binding " + std::to_string(i + 1) + " reads back changed");
    }
    return 0;
}
