/*
 * Turns game events into text lines and passes them to the replaceable writer, or to the log when
 * none is set. Each public call builds its lines inside Guarded, so one catch covers both the
 * building and the writing.
 */
#include "ads/CustomAnalytics.h"

#include <algorithm>
#include <exception>

#include "engine/platform/Log.h"

namespace {

void Write(const std::string& line) {
    if (CustomAnalytics::writer) CustomAnalytics::writer(line);
    else engine::Log::Info(line);
}

// Reporting must never take the game down: a failure becomes one log line.
template <class F>
void Guarded(F&& f) {
    // A throw ends f at once, so lines the event has not written yet are dropped. The catch covers
    // types derived from std::exception.
    try {
        f();
    } catch (const std::exception& e) {
        engine::Log::Info(std::string("Analytics: Error in Analytics: ") + e.what());
    }
}

// No separator is added, so Forest and 3 give Forest3.
std::string Join(std::string_view a, std::string_view b) { return std::string(a) + std::string(b); }

}  // namespace

void CustomAnalytics::logDesignEvent(std::string_view eventName) {
    Guarded([&] {
        std::string name(eventName);
        // Spaces become underscores, so the event name level up is written as level_up.
        std::replace(name.begin(), name.end(), ' ', '_');
        Write("Analytics: " + name);
    });
}

void CustomAnalytics::logLevelStarted(std::string_view level, std::string_view levelNumber) {
    Guarded([&] {
        Write("level  " + Join(level, levelNumber));
        Write("Analytics: level_started" + Join(level, levelNumber));
        Write("Analytics: logLevelStarted:" + Join(level, levelNumber));
    });
}

void CustomAnalytics::logLevelCompleted(std::string_view level, std::string_view result) {
    Guarded([&] { Write("Analytics: level_completed_" + Join(level, result)); });
}

void CustomAnalytics::logLevelFailed(std::string_view level, std::string_view result) {
    Guarded([&] {
        Write("Analytics: level_failed_" + Join(level, result));
        Write("Analytics: logLevelFailed:" + Join(level, result));
    });
}
