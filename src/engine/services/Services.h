#pragma once
// The platform services as a whole.
namespace engine::services {

// Forgets every service's state: ad networks and their ads, the overlay, pending answers, the
// remote settings (a fetch under way is stopped), the mobile analytics switch and the loaded
// settings file, which the next use reads again from the current data directory. The app
// calls it when it shuts down, so a later start in the same process begins fresh.
void ResetAll();

}  // namespace engine::services
