// Any bytes as a link and as the links file: a link that passes the check is a plain https
// address the opener cannot take for anything else, and the links file yields only such links.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "engine/platform/Platform.h"
#include "menus/MenuLinks.h"

using namespace engine;
using fuzzsupport::Fail;

namespace {

void CheckPlain(std::string_view link) {
    if (link.size() < 9) Fail("accepted a link without a host");
    for (std::size_t i = 0; i < 8; ++i)
        if (std::tolower(static_cast<unsigned char>(link[i])) != "https://"[i]) Fail("accepted a link that is not https");
    for (const char ch : link) {
        const auto c = static_cast<unsigned char>(ch);
        if (c <= ' ' || c >= 0x7f || c == '"' || c == '\'' || c == '`' || c == '\\' || c == '<' || c == '>')
            Fail("accepted a link with a character the opener may read otherwise");
    }
    const std::string_view authority = link.substr(8, link.substr(8).find_first_of("/?#"));
    if (authority.find('@') != std::string_view::npos) Fail("accepted a link with a user name");
    if (authority.empty() || authority.front() == '-' || authority.front() == ':') Fail("accepted a link with a bad host");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzzsupport::Text(data, size);
    if (Platform::LinkProblem(text).empty()) CheckPlain(text);

    const std::string path = fuzzsupport::WriteScratch("links.json", text);
    const MenuLinks links = MenuLinks::LoadFile(path, "links.json");
    for (const std::string* link : {&links.store, &links.publisher, &links.privacy})
        if (!link->empty()) CheckPlain(*link);
    fuzzsupport::ForgetLog();
    return 0;
}
