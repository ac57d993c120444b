"""Helpers for the scene generators of tools/scenes: objects of primitives, UI rectangles,
buttons and texts in the scene-file form of src/engine/scene/SceneLoader.h, and a writer that
puts one object a line (children nested) so the files stay readable and diff well."""
import json


def one(o):
    return json.dumps(o, separators=(", ", ": "))


def part(name, mesh, pos, scale, color, rot=None, collider=True, extra=None, tag=None, layer=None, active=None,
         oid=None):
    """A primitive: mesh with a flat colour (or a material dict), a fitting collider unless
    `collider` is False."""
    material = {"color": color} if isinstance(color, str) else color
    comps = [{"type": "MeshFilter", "mesh": mesh}, {"type": "MeshRenderer", "material": material}]
    if collider:
        if mesh == "Cube":
            comps.append({"type": "BoxCollider"})
        elif mesh == "Cylinder":
            comps.append({"type": "BoxCollider", "size": [1, 2, 1]})
        elif mesh == "Sphere":
            comps.append({"type": "SphereCollider"})
    if extra:
        comps += extra
    return obj(name, pos=pos, rot=rot, scale=scale, components=comps, oid=oid, tag=tag, active=active, layer=layer)


def obj(name, pos=None, rot=None, scale=None, components=None, children=None, oid=None, tag=None, active=None,
        layer=None, prefab=None, overrides=None):
    o = {}
    if prefab:
        o["prefab"] = prefab
    if oid:
        o["id"] = oid
    o["name"] = name
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    t = {}
    if pos is not None:
        t["localPosition"] = pos
    if rot is not None:
        t["localRotation"] = rot
    if scale is not None:
        t["localScale"] = scale
    if t:
        o["transform"] = t
    if components:
        o["components"] = components
    if overrides:
        o["overrides"] = overrides
    if children is not None:
        o["children"] = children
    return o


# --- UI ---

def rect(amin, amax=None, pos=(0, 0), size=(0, 0), pivot=None):
    r = {"anchorMin": list(amin), "anchorMax": list(amax if amax else amin)}
    if pivot:
        r["pivot"] = list(pivot)
    if pos != (0, 0):
        r["anchoredPosition"] = list(pos)
    r["sizeDelta"] = list(size)
    return r


FULL = rect((0, 0), (1, 1))


def ui(name, r, components=None, children=None, oid=None, active=None):
    o = {}
    if oid:
        o["id"] = oid
    o["name"] = name
    if active is not None:
        o["active"] = active
    o["rect"] = r
    if components:
        o["components"] = components
    if children is not None:
        o["children"] = children
    return o


def image(color, sprite=None, raycast=True):
    c = {"type": "Image", "color": color}
    if sprite:
        c["sprite"] = sprite
    if not raycast:
        c["raycastTarget"] = False
    return c


def text(value, size=18, color="#FFFFFF", align="MiddleCenter", bold=False):
    c = {"type": "Text", "text": value, "fontSize": size, "alignment": align, "color": color, "raycastTarget": False}
    if bold:
        c["fontStyle"] = "Bold"
    return c


def label(value, size=18, color="#FFFFFF", align="MiddleCenter", bold=True, name="Label", r=None):
    return ui(name, r or FULL, [text(value, size, color, align, bold)])


def call(target, component, method, arg=None):
    c = {"target": target, "component": component, "method": method}
    if arg is not None:
        c["arg"] = arg
    return c


def show(target):
    """A button or event call that shows `target` (through its ShowHide)."""
    return call(target, "ShowHide", "Show")


def hide(target):
    return call(target, "ShowHide", "Hide")


def button(name, r, caption, calls, color="#2F80ED", size=20, oid=None, active=None, interactable=None, shortcut=None,
           auto_pause=False):
    """A button with its caption; `shortcut` names a control (key or pad button) pressing it;
    `auto_pause` makes it the mission's pause button, pressed when the player leaves the game."""
    b = {"type": "Button", "onClick": calls}
    if interactable is not None:
        b["interactable"] = interactable
    comps = [image(color), b]
    if shortcut:
        comps.append({"type": "ControlShortcut", "control": shortcut})
    if auto_pause:
        comps.append({"type": "AutoPause"})
    return ui(name, r, comps, [label(caption, size)], oid=oid, active=active)


# --- writing ---

def write_objects(objects, indent):
    """One object a line; objects with children open a block so the tree stays visible."""
    pad = " " * indent
    out = ""
    for o in objects:
        if isinstance(o, str):  # a comment line
            out += pad + "// " + o + "\n"
            continue
        kids = o.get("children")
        if not kids or all(not isinstance(k, dict) or not k.get("children") for k in kids) and len(one(o)) < 180:
            out += pad + one(o) + ",\n"
            continue
        head = {k: v for k, v in o.items() if k != "children"}
        text_head = one(head)
        out += pad + text_head[:-1] + ", \"children\": [\n"
        out += write_objects(kids, indent + 2)
        out += pad + "]},\n"
    return out
