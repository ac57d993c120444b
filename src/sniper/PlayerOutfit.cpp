/*
 * Recolours two lists of renderers from one entry of Outfits, picked by the index passed to
 * SetCharacter.
 */
#include "sniper/PlayerOutfit.h"

#include "engine/platform/Log.h"
#include "engine/reflect/Register.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

LS_REGISTER(Outfit)
void Outfit::Reflect(TypeBuilder<Outfit>& t) {
    t.LS_FIELD(Name).LS_FIELD(Sleeve).LS_FIELD(Glove);
}

LS_REGISTER(PlayerOutfit)
void PlayerOutfit::Reflect(TypeBuilder<PlayerOutfit>& t) {
    t.LS_FIELD(Outfits)
        .LS_FIELD(Sleeves)
        .LS_FIELD(Gloves)
        .LS_FIELD(current)
        .LS_METHOD(SetCharacter);
}

void PlayerOutfit::SetCharacter(int index) {
    // With 3 outfits the valid indices are 0 to 2. For -1 or 3 the error is logged and both
    // current and the colours stay as they were.
    if (index < 0 || index >= int(Outfits.size())) {
        Log::Error("No outfit for character " + std::to_string(index) + " on '" + name() + "' in the inspector !");
        return;
    }
    current = index;
    const Outfit& outfit = Outfits[std::size_t(index)];
    for (const Ref<MeshRenderer>& r : Sleeves)
        if (r) r->material.color = outfit.Sleeve;
    for (const Ref<MeshRenderer>& r : Gloves)
        if (r) r->material.color = outfit.Glove;
}
