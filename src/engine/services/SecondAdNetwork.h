#pragma once
// Stand-in for the second ad network's SDK: initialise with the game's id, load and show
// placements by name, and one banner. Everything answers through listener interfaces, on the
// main thread in a later frame, as the service settings say for each placement. A listener
// that goes away calls ForgetListener so no answer reaches it afterwards.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine::services {

enum class InitializationError { Unknown, InvalidArgument };
enum class LoadError { NoFill, NotInitialized, InitializeFailed };
enum class ShowError { NotReady, AlreadyShowing, VideoPlayerError };
enum class ShowCompletionState { Completed, Skipped };
enum class BannerPosition { TopLeft, TopCenter, TopRight, BottomLeft, BottomCenter, BottomRight };

class IInitializationListener {
public:
    virtual ~IInitializationListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(InitializationError error, const std::string& message) = 0;
};

class ILoadListener {
public:
    virtual ~ILoadListener() = default;
    virtual void OnAdLoaded(const std::string& placementId) = 0;
    virtual void OnFailedToLoad(const std::string& placementId, LoadError error, const std::string& message) = 0;
};

class IShowListener {
public:
    virtual ~IShowListener() = default;
    virtual void OnShowFailure(const std::string& placementId, ShowError error, const std::string& message) = 0;
    virtual void OnShowStart(const std::string& placementId) = 0;
    virtual void OnShowClick(const std::string& placementId) = 0;
    virtual void OnShowComplete(const std::string& placementId, ShowCompletionState state) = 0;
};

class SecondAdNetwork {
public:
    // Starts initialisation; a call while it runs or after it succeeded changes nothing and is
    // not answered again. Loads asked for meanwhile wait for it.
    static void Initialize(std::string_view gameId, bool testMode, IInitializationListener* listener);
    static bool IsInitialized();
    // A placement being loaded already is not loaded twice: the listener is answered once.
    static void Load(std::string_view placementId, ILoadListener* listener);
    // Shows a loaded placement: OnShowStart at once (the card appears), then on Close
    // OnShowComplete (or OnShowFailure, as the settings say). A shown placement must be loaded
    // again before the next show.
    static void Show(std::string_view placementId, IShowListener* listener);
    static bool IsLoaded(std::string_view placementId);
    // Drops every answer still due to `listener`, under each listener interface it has (their
    // addresses differ in an object that has several).
    template <class L>
    static void ForgetListener(L* listener) {
        if constexpr (std::is_base_of_v<IInitializationListener, L>)
            Forget(static_cast<IInitializationListener*>(listener));
        if constexpr (std::is_base_of_v<ILoadListener, L>) Forget(static_cast<ILoadListener*>(listener));
        if constexpr (std::is_base_of_v<IShowListener, L>) Forget(static_cast<IShowListener*>(listener));
    }
    static void Reset();

    class Banner {
    public:
        struct LoadOptions {
            std::function<void()> loadCallback;
            std::function<void(const std::string& message)> errorCallback;
        };
        static void SetPosition(BannerPosition position);
        static void Load(std::string_view placementId, LoadOptions options);
        // Shows the placement's banner, loading it first when needed.
        static void Show(std::string_view placementId);
        static void Hide();
        static bool IsShowing();
    };

private:
    static void Forget(const void* listener);
};

}  // namespace engine::services
