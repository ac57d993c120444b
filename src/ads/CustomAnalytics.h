#pragma once
// The small analytics wrapper some screens report through. It only writes to the game's log;
// no analytics service hears of it.
#include <functional>
#include <string>
#include <string_view>

class CustomAnalytics {
public:
    static void logDesignEvent(std::string_view eventName);
    static void logLevelStarted(std::string_view level, std::string_view levelNumber);
    static void logLevelCompleted(std::string_view level, std::string_view result);
    static void logLevelFailed(std::string_view level, std::string_view result);

    // Where the lines go (the log's information level unless replaced, e.g. by a test).
    static inline std::function<void(const std::string&)> writer;
};
