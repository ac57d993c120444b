#pragma once
// The web links the menus open (our store page, the publisher's page, the privacy notice),
// read from assets/config/links.json so a release can change them without a build:
//
//     { "store": "https://...", "publisher": "https://...", "privacy": "https://..." }
//
// A link that is missing, not a string or not a plain https link is logged with file, line and
// field, and stays empty: the button that would open it does nothing.
#include <string>
#include <string_view>

class MenuLinks {
public:
    std::string store;
    std::string publisher;
    std::string privacy;

    // Reads assets/config/links.json (the file is tiny, so every press reads it afresh and an
    // edited file takes effect at once).
    static MenuLinks Load();
    // Reads a links file; `displayName` is how messages name it.
    static MenuLinks LoadFile(const std::string& path, const std::string& displayName);

    // Opens the link through the platform's opener; an empty link logs that the button is
    // without a link and does nothing.
    static void Open(const std::string& link, std::string_view what);
};
