// Any bytes as the bindings file: every mistake is a message naming the file and a line, and
// every binding that loads has one source and exactly one target.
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
    return 0;
}
