"""Writes the Forest animals: assets/prefabs/Animal<Kind>.json (calm), Animal<Kind>Aggressive.json,
Animal<Kind>Dead.json, for the seven kinds (stag, bear, elephant, boar, hippo, zebra, lion), and
the stag's fall, assets/anim/deer_died.json.

Every animal is a low-poly figure to scale (metres; origin on the ground under the body, facing
+z). Its parts are on the layer "Animal" (9), which the infrared view's "AnimalCamera" draws on
top in a hot colour. What a bullet can strike:
  "Head" (tag Head): the head (its lower half, the jaw, is what the brain leaves), twice the
  bullet's damage, hit-part code 0;
  "Body" (tag Body): the trunk, the bullet's damage, code 1;
  "Brain" (tag Head) over the upper half of the head and "Heart" (tag Body) low on the front of
  the chest: boxes a little proud of head and body, so a ray that meets them meets them first; three times
  the damage (`Hit_Brain`, `Hit_Heart` defaults), code 2.
Nothing else carries a collider, so legs, necks, antlers and manes never stop a ray.

Targets (all but the lion) carry the rifle kit's `DamageManager`: the small kinds (stag, boar,
zebra) die of any hit; the big ones (bear, hippo, elephant) only of a brain or heart shot, or
of a second hit. Every hit-part code leaves the kind's dead body, lying on its side.
Calm animals graze (`AnimalGraze`) and carry `ChangeAi`, which swaps them for the aggressive
version when the player comes within 25 m. Aggressive ones have red eyes and an open mouth,
run at the player (`AnimalCharge`) and strike through a `damageGiver` volume.
The lion is the danger, not a target: no `DamageManager` (its death counts for nothing); its
own health pool (`DamageCharacter`, two bullets) leaves its body and fires "Hit" when hurt.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from scenelib import one, part, write_objects  # noqa: E402

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets")
LAYER = "Animal"
EYE_CALM = "#111111"
EYE_ANGRY = {"color": "#FF2010", "emission": "#FF2010"}
MOUTH = "#8E1B1B"

# Per kind: hit points (None for the lion), legs (height, thickness), trunk (w, h, l), head
# (w, h, l) and its centre (y, z), the neck (w, h, l, y, z, tilt) or None, colours, speeds.
KINDS = {
    "Stag": dict(hp=30, leg=(0.8, 0.1), body=(0.45, 0.55, 1.3), head=(0.24, 0.26, 0.42), head_at=(1.78, 0.86),
                 neck=(0.2, 0.6, 0.24, 1.45, 0.62, -30), coat="#8B5A2B", belly="#C9A27A", run=7.0),
    "Bear": dict(hp=100, leg=(0.55, 0.26), body=(0.9, 0.8, 1.7), head=(0.5, 0.46, 0.5), head_at=(1.08, 1.08),
                 neck=None, coat="#3B2A1E", belly="#4E3A2A", run=6.0),
    "Elephant": dict(hp=105, leg=(1.3, 0.5), body=(1.8, 1.7, 3.2), head=(1.2, 1.3, 1.0), head_at=(2.6, 1.95),
                     neck=None, coat="#8A8A8A", belly="#9A9A9A", run=4.5),
    "Boar": dict(hp=30, leg=(0.36, 0.12), body=(0.5, 0.5, 1.1), head=(0.34, 0.34, 0.4), head_at=(0.56, 0.72),
                 neck=None, coat="#4A3B30", belly="#5C4B3E", run=7.5),
    "Hippo": dict(hp=100, leg=(0.45, 0.32), body=(1.3, 1.1, 2.8), head=(0.9, 0.7, 0.9), head_at=(1.12, 1.78),
                  neck=None, coat="#7E6A78", belly="#A88A96", run=5.0),
    "Zebra": dict(hp=35, leg=(0.75, 0.11), body=(0.5, 0.6, 1.5), head=(0.22, 0.26, 0.52), head_at=(1.74, 1.05),
                  neck=(0.22, 0.62, 0.3, 1.42, 0.78, -35), coat="#F2F2F2", belly="#F2F2F2", run=7.0),
    "Lion": dict(hp=None, leg=(0.55, 0.16), body=(0.55, 0.6, 1.5), head=(0.36, 0.36, 0.4), head_at=(1.15, 0.95),
                 neck=None, coat="#C89B4E", belly="#D8B572", run=8.0),
}
LION_HEALTH = 60  # two rifle bullets


def p(name, mesh, pos, scale, color, rot=None, zone=None, tag=None, collider=False):
    """A visible part of the figure (no collider unless it is a zone)."""
    o = part(name, mesh, pos, scale, color, rot=rot, collider=collider, extra=zone, tag=tag, layer=LAYER)
    return o


def zone_box(name, tag, pos, scale, comp):
    """An invisible hit zone: a box collider and its zone component."""
    return {"name": name, "tag": tag, "layer": LAYER, "transform": {"localPosition": pos, "localScale": scale},
            "components": [{"type": "BoxCollider"}, comp]}


def head_body_zones(kind, target):
    """The zone components of head and body: vital-zone multipliers for targets, plain kit
    zones (damage by message to the lion's pool) otherwise."""
    # The zones name their animal: under a level object the root of the tree is not it.
    sounds = {"HitSounds": ["hit_thud"], "RootObject": "animal"}
    if not target:
        return [dict({"type": "AS_BulletHiter"}, **sounds)], [dict({"type": "AS_BulletHiter"}, **sounds)]
    return ([dict({"type": "Hit_Brain", "Suffix": 0, "DamageMult": 2, "damageManage": "animal"}, **sounds)],
            [dict({"type": "Hit_Heart", "Suffix": 1, "DamageMult": 1, "damageManage": "animal"}, **sounds)])


def figure(kind, angry):
    k = KINDS[kind]
    target = k["hp"] is not None
    leg_h, leg_t = k["leg"]
    bw, bh, bl = k["body"]
    hw, hh, hl = k["head"]
    hy, hz = k["head_at"]
    by = leg_h + bh / 2
    coat, belly = k["coat"], k["belly"]
    head_zone, body_zone = head_body_zones(kind, target)
    parts = [
        p("Body", "Cube", [0, by, 0], [bw, bh, bl], coat, zone=body_zone, tag="Body", collider=True),
        p("Belly", "Cube", [0, by - bh * 0.38, 0], [bw * 0.92, bh * 0.3, bl * 0.8], belly),
        p("Head", "Cube", [0, hy, hz], [hw, hh, hl], coat, zone=head_zone, tag="Head", collider=True),
    ]
    for i, (x, z) in enumerate([(-1, 1), (1, 1), (-1, -1), (1, -1)]):
        parts.append(p(f"Leg {i + 1}", "Cube", [x * (bw / 2 - leg_t / 2), leg_h / 2 + 0.02, z * (bl / 2 - leg_t)],
                       [leg_t, leg_h + 0.04, leg_t], coat if kind != "Zebra" else "#E8E8E8"))
        parts.append(p(f"Hoof {i + 1}", "Cube", [x * (bw / 2 - leg_t / 2), 0.04, z * (bl / 2 - leg_t)],
                       [leg_t * 1.05, 0.08, leg_t * 1.1], "#1E1A16"))
    if k["neck"]:
        nw, nh, nl, ny, nz, tilt = k["neck"]
        parts.append(p("Neck", "Cube", [0, ny, nz], [nw, nh, nl], coat, rot=[tilt, 0, 0]))
    # Eyes on both sides of the head, red and glowing when the animal is after the player.
    for x in (-1, 1):
        parts.append(p(f"Eye {'L' if x < 0 else 'R'}", "Sphere", [x * hw * 0.5, hy + hh * 0.18, hz + hl * 0.22],
                       [hw * 0.16, hw * 0.16, hw * 0.16], EYE_ANGRY if angry else EYE_CALM))
    if angry:
        parts.append(p("Mouth", "Cube", [0, hy - hh * 0.42, hz + hl * 0.3], [hw * 0.7, hh * 0.18, hl * 0.5], MOUTH))
    parts += features(kind, k, angry)
    # The vital zones, a little proud of head and body (see the top of the file).
    vital_brain = {"type": "Hit_Brain", "HitSounds": ["hit_thud"], "RootObject": "animal", "damageManage": "animal"}
    vital_heart = {"type": "Hit_Heart", "HitSounds": ["hit_thud"], "RootObject": "animal", "damageManage": "animal"}
    if target:
        # The brain caps the upper half of the head (met from the side, the front or above);
        # the heart is the front lower part of the chest (met from the side or the front).
        parts.append(zone_box("Brain", "Head", [0, hy + hh * 0.28, hz], [hw * 1.06, hh * 0.5, hl * 1.04], vital_brain))
        parts.append(zone_box("Heart", "Body", [0, by - bh * 0.15, bl / 2 - bl * 0.14], [bw * 1.06, bh * 0.4, bl * 0.3],
                              vital_heart))
    return parts


def features(kind, k, angry):
    """What tells the kinds apart at a glance."""
    bw, bh, bl = k["body"]
    hw, hh, hl = k["head"]
    hy, hz = k["head_at"]
    by = k["leg"][0] + bh / 2
    top = hy + hh / 2
    out = []
    if kind == "Stag":
        antler = "#E3D4AE"
        for s in (-1, 1):
            side = "L" if s < 0 else "R"
            out.append(p(f"Antler {side}", "Cylinder", [s * 0.16, top + 0.3, hz - 0.08], [0.04, 0.32, 0.04], antler,
                         rot=[-12, 0, s * -28]))
            out.append(p(f"Antler {side} Tip", "Cylinder", [s * 0.36, top + 0.68, hz - 0.16], [0.035, 0.16, 0.035],
                         antler, rot=[-20, 0, s * -8]))
            for i, (dy, dz) in enumerate([(0.22, 0.12), (0.46, 0.1)]):
                out.append(p(f"Tine {side}{i + 1}", "Cylinder", [s * (0.2 + 0.1 * i), top + dy, hz + dz],
                             [0.03, 0.12, 0.03], antler, rot=[55, 0, s * -15]))
            out.append(p(f"Ear {side}", "Cube", [s * 0.17, top - 0.02, hz - 0.14], [0.16, 0.06, 0.08], k["coat"],
                         rot=[0, 0, s * -20]))
        out.append(p("Tail", "Cube", [0, by + bh * 0.3, -bl / 2 - 0.05], [0.12, 0.18, 0.08], "#F4EFE6"))
        out.append(p("Muzzle", "Cube", [0, hy - 0.04, hz + hl / 2 + 0.03], [hw * 0.7, hh * 0.6, 0.08], "#2A1D12"))
    elif kind == "Bear":
        out.append(p("Hump", "Cube", [0, by + bh / 2, bl * 0.25], [bw * 0.8, 0.2, bl * 0.35], k["coat"]))
        out.append(p("Snout", "Cube", [0, hy - 0.08, hz + hl / 2 + 0.1], [0.26, 0.22, 0.22], "#7A5A40"))
        out.append(p("Nose", "Cube", [0, hy - 0.02, hz + hl / 2 + 0.22], [0.1, 0.08, 0.04], "#101010"))
        for s in (-1, 1):
            out.append(p(f"Ear {'L' if s < 0 else 'R'}", "Sphere", [s * 0.2, top + 0.04, hz - 0.1],
                         [0.14, 0.14, 0.08], k["coat"]))
        out.append(p("Tail", "Cube", [0, by + 0.1, -bl / 2 - 0.05], [0.14, 0.14, 0.1], k["coat"]))
    elif kind == "Elephant":
        grey = k["coat"]
        for s in (-1, 1):
            side = "L" if s < 0 else "R"
            out.append(p(f"Ear {side}", "Cube", [s * (hw / 2 + 0.3), hy - 0.05, hz - 0.35], [0.1, 1.25, 1.05], "#7C7C7C",
                         rot=[0, s * 25, 0]))
            out.append(p(f"Tusk {side}", "Cylinder", [s * 0.3, hy - 0.72, hz + 0.72], [0.1, 0.4, 0.1], "#F5F0E1",
                         rot=[-62, 0, 0]))
        # The trunk hangs from the face and curls forward a little at the end.
        segments = [(hy - 0.5, hz + 0.56, 0.34, 10), (hy - 1.05, hz + 0.64, 0.28, 5), (hy - 1.55, hz + 0.7, 0.22, 0),
                    (hy - 1.95, hz + 0.82, 0.18, -35)]
        for i, (y, z, t, tilt) in enumerate(segments):
            out.append(p(f"Trunk {i + 1}", "Cylinder", [0, y, z], [t, 0.3, t], grey, rot=[tilt, 0, 0]))
        out.append(p("Tail", "Cylinder", [0, by, -bl / 2 - 0.1], [0.08, 0.5, 0.08], grey, rot=[20, 0, 0]))
    elif kind == "Boar":
        out.append(p("Bristles", "Cube", [0, by + bh / 2 + 0.04, 0.05], [0.1, 0.1, bl * 0.85], "#2A201A"))
        out.append(p("Snout", "Cylinder", [0, hy - 0.06, hz + hl / 2 + 0.05], [0.18, 0.06, 0.18], "#C98F86",
                     rot=[90, 0, 0]))
        for s in (-1, 1):
            side = "L" if s < 0 else "R"
            out.append(p(f"Tusk {side}", "Cylinder", [s * 0.12, hy - 0.02, hz + hl / 2 + 0.02], [0.035, 0.09, 0.035],
                         "#F5F0E1", rot=[-25, 0, s * -25]))
            out.append(p(f"Ear {side}", "Cube", [s * 0.13, top + 0.05, hz - 0.12], [0.08, 0.12, 0.04], k["coat"]))
        out.append(p("Tail", "Cylinder", [0, by + 0.1, -bl / 2 - 0.06], [0.03, 0.1, 0.03], k["coat"], rot=[30, 0, 0]))
    elif kind == "Hippo":
        out.append(p("Muzzle", "Cube", [0, hy - 0.12, hz + hl / 2 + 0.2], [1.0, 0.5, 0.45], k["belly"]))
        for s in (-1, 1):
            side = "L" if s < 0 else "R"
            out.append(p(f"Nostril {side}", "Cube", [s * 0.22, hy + 0.14, hz + hl / 2 + 0.3], [0.1, 0.04, 0.1],
                         "#3A2E36"))
            out.append(p(f"Ear {side}", "Cube", [s * 0.3, top + 0.05, hz - 0.3], [0.1, 0.12, 0.06], k["coat"]))
            out.append(p(f"Brow {side}", "Cube", [s * 0.28, top + 0.03, hz - 0.05], [0.18, 0.1, 0.18], k["coat"]))
        out.append(p("Tail", "Cube", [0, by, -bl / 2 - 0.05], [0.1, 0.2, 0.1], k["coat"]))
    elif kind == "Zebra":
        black = "#151515"
        # Stripes: thin black bands just round the body, neck and legs.
        for i in range(7):
            z = -bl / 2 + 0.12 + i * (bl - 0.24) / 6
            out.append(p(f"Stripe {i + 1}", "Cube", [0, by, z], [bw * 1.04, bh * 1.04, 0.07], black,
                         rot=[0, 0, 0]))
        nw, nh, nl, ny, nz, tilt = k["neck"]
        for i in range(3):
            out.append(p(f"Neck Stripe {i + 1}", "Cube", [0, ny - 0.18 + i * 0.18, nz + 0.1 - i * 0.1],
                         [nw * 1.06, 0.06, nl * 1.06], black, rot=[tilt + 40, 0, 0]))
        out.append(p("Mane", "Cube", [0, ny + 0.08, nz - 0.17], [0.06, nh * 0.95, 0.08], black, rot=[tilt, 0, 0]))
        for i, (x, z) in enumerate([(-1, 1), (1, 1), (-1, -1), (1, -1)]):
            for j in range(3):
                out.append(p(f"Leg Stripe {i + 1}{j + 1}", "Cube",
                             [x * (bw / 2 - 0.055), 0.2 + j * 0.2, z * (bl / 2 - 0.11)], [0.12, 0.05, 0.12], black))
        out.append(p("Muzzle", "Cube", [0, hy - 0.03, hz + hl / 2 + 0.02], [hw * 0.9, hh * 0.8, 0.1], black))
        for s in (-1, 1):
            out.append(p(f"Ear {'L' if s < 0 else 'R'}", "Cube", [s * 0.08, top + 0.08, hz - 0.18],
                         [0.05, 0.16, 0.05], "#F2F2F2"))
        out.append(p("Tail", "Cylinder", [0, by + 0.05, -bl / 2 - 0.15], [0.04, 0.25, 0.04], black, rot=[25, 0, 0]))
    elif kind == "Lion":
        out.append(p("Mane", "Cube", [0, hy - 0.02, hz - 0.1], [0.72, 0.76, 0.42], "#7A4A1E"))
        out.append(p("Snout", "Cube", [0, hy - 0.08, hz + hl / 2 + 0.06], [0.2, 0.16, 0.14], "#E2C28A"))
        out.append(p("Nose", "Cube", [0, hy - 0.02, hz + hl / 2 + 0.14], [0.08, 0.06, 0.03], "#3A2418"))
        out.append(p("Tail", "Cylinder", [0, by + 0.05, -bl / 2 - 0.35], [0.05, 0.38, 0.05], k["coat"], rot=[-60, 0, 0]))
        out.append(p("Tail Tuft", "Sphere", [0, by + 0.26, -bl / 2 - 0.68], [0.14, 0.14, 0.14], "#5A3414"))
    return out


def carcass_parts(kind):
    """The figure without zones or behaviour: what is left of the animal."""
    parts = figure(kind, False)
    out = []
    for o in parts:
        if not any(c["type"] in ("MeshRenderer",) for c in o.get("components", [])):
            continue  # an invisible zone
        o = dict(o)
        o.pop("tag", None)
        o.pop("layer", None)  # the infrared view shows the living only
        o["components"] = [c for c in o["components"] if c["type"] in ("MeshFilter", "MeshRenderer")]
        out.append(o)
    return out


def tidy(o):
    """Numbers to millimetres, so the files read and diff cleanly."""
    if isinstance(o, float):
        r = round(o, 3)
        return int(r) if r == int(r) else r
    if isinstance(o, list):
        return [tidy(x) for x in o]
    if isinstance(o, dict):
        return {k: tidy(v) for k, v in o.items()}
    return o


def write(name, comment, root, parts, extra_children=()):
    parts = tidy(parts)
    children = write_objects(parts, 4)
    for c in extra_children:
        children += "    " + one(c) + ",\n"
    head = tidy(root)
    text = "".join("// " + line + "\n" for line in comment.strip().split("\n"))
    body = one(head)[:-1] + ', "children": [\n' + children + "]}\n"
    open(os.path.join(ROOT, "prefabs", name + ".json"), "w").write(text + body)


def lying(kind):
    """Where the carcass sits so the animal lies on its right side on the ground."""
    k = KINDS[kind]
    by = k["leg"][0] + k["body"][1] / 2
    return [by, k["body"][0] / 2, 0]


def write_dead(kind):
    carcass = {"name": "Carcass", "transform": {"localPosition": lying(kind), "localRotation": [0, 0, 90]},
               "children": carcass_parts(kind)}
    comps = []
    if kind == "Stag":
        # It goes down with its fall clip and is cleared away after a while.
        carcass["transform"] = {"localPosition": [0, 0, 0]}
        comps = [{"type": "Animation", "clip": "deer_died", "clips": ["deer_died"]},
                 {"type": "DestroyObject", "animationSpeed": 1.5}]
    root = {"name": "Dead " + kind, "components": comps}
    text = "// The body a shot " + kind.lower() + " leaves, lying on its side.\n"
    out = text + one(root)[:-1] + ', "children": [\n' + write_objects([tidy(carcass)], 4) + "]}\n"
    open(os.path.join(ROOT, "prefabs", "Animal" + kind + "Dead.json"), "w").write(out)


def write_live(kind, angry):
    k = KINDS[kind]
    target = k["hp"] is not None
    dead = {"prefab": "Animal" + kind + "Dead"}
    comps = []
    if target:
        comps.append({"type": "DamageManager", "HP": k["hp"], "deadbodyModel": [dead, dead, dead]})
    else:
        comps.append({"type": "DamageCharacter", "TotalHealth": LION_HEALTH, "currentHealth": LION_HEALTH,
                      "DeathObject": dead})
        comps.append({"type": "Animator"})
    extra = []
    if angry:
        bw, bh, bl = k["body"]
        hy, hz = k["head_at"]
        comps.append({"type": "AnimalCharge", "runSpeed": k["run"], "attackRange": 1.2 + k["head"][2] / 2 + hz,
                      "bite": "bite"})
        # The strike reaches well up, so a player on a low stand is not out of reach.
        extra.append({"id": "bite", "name": "Bite", "active": False,
                      "transform": {"localPosition": [0, 1.8, hz + k["head"][2] / 2 + 0.6]},
                      # A kinematic body: it rides with the animal, and a volume that appears
                      # round a player standing still is met at once.
                      "components": [{"type": "BoxCollider", "isTrigger": True, "size": [1.6, 3.6, 2.0]},
                                     {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
                                     {"type": "damageGiver", "DamageHealth": 10}]})
    else:
        comps.append({"type": "AnimalGraze", "walkSpeed": 0.5, "wanderRadius": 2.5, "grazeMin": 8, "grazeMax": 14})
        comps.append({"type": "ChangeAi", "AggrasiveModel": {"prefab": "Animal" + kind + "Aggressive"},
                      "max_followdistance": 25})
    name = ("Angry " if angry else "") + kind
    root = {"id": "animal", "name": name, "layer": LAYER, "components": comps}
    if not target:
        root["tag"] = "Enemy"  # the lion's pool plays its death sound as an enemy's
    mood = "aggressive: it runs at the player and strikes" if angry else "calm: it grazes, and turns aggressive when the player comes within 25 m"
    write("Animal" + kind + ("Aggressive" if angry else ""), f"A {kind.lower()} of the Forest levels, {mood}.\n"
          "See tools/scenes/forest_actors.py for its zones and hit points.", root, figure(kind, angry), extra)


def write_fall_clip():
    clip = {"length": 0.8, "tracks": [
        {"path": "Carcass", "property": "rotation",
         "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 0, 70]}, {"time": 0.8, "value": [0, 0, 90]}]},
        {"path": "Carcass", "property": "position",
         "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.8, "value": lying("Stag")}]},
    ]}
    text = "// A shot stag drops: it tips over onto its side in under a second.\n"
    open(os.path.join(ROOT, "anim", "deer_died.json"), "w").write(text + one(tidy(clip)) + "\n")


if __name__ == "__main__":
    for kind in KINDS:
        write_live(kind, False)
        write_live(kind, True)
        write_dead(kind)
    write_fall_clip()
