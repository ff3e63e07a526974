"""The rig container and the two-legged body builder most rigs share.

A humanoid is laid out on a unit s = height / 10 (height = top of the head
above the feet) so that every body, from the slinger to the king, has its
joints where the rig motions turn them:
  legs / leg_front / leg_back  turn about the hip,
  arm_front / arm_back / arm_front_cast  about the shoulder,
  head  about the neck,  body  about the middle of the hips,
  cape  about the back of the neck,  shadow  sits on the feet line.
"""

import json
import os

from svgkit import emit, retire
from rig_draw import BONE, OUTLINE, PPU, Part, circle, ellipse, outline_width, poly, rect
import rig_parts as P

ORDER = {"shadow": 0, "cape": 4, "wing_back": 5, "tail": 6, "arm_back": 10, "leg_back": 14, "legs": 18,
         "leg_front": 20, "body": 30, "head": 40, "arm_front": 50, "arm_front_cast": 50, "wing_front": 55}


class Rig:
    def __init__(self, rig_id, facing, height_px):
        self.id = rig_id
        self.f = facing
        self.o = outline_width(height_px)
        self.parts = []

    def part(self, name, pivot, order=None, outline=None):
        p = Part(name, pivot, ORDER.get(name, 30) if order is None else order, self.f,
                 self.o if outline is None else outline, prefix=self.id + "_" + name)
        self.parts.append(p)
        return p

    def write(self, root):
        folder = os.path.join(root, self.id)
        names = {p.name + ".svg" for p in self.parts}
        if os.path.isdir(folder):
            for old in sorted(os.listdir(folder)):
                if old.endswith(".svg") and old not in names:
                    retire(os.path.join(folder, old))
        entries, box, sizes = [], None, {}
        for p in self.parts:
            text, size, pivot, r = p.svg()
            emit(os.path.join(folder, p.name + ".svg"), text)
            sizes[p.name] = size
            entries.append({"name": p.name, "sprite": "rig_%s_%s" % (self.id, p.name),
                            "position": {"x": round(self.f * p.pivot[0] / PPU, 4), "y": round(p.pivot[1] / PPU, 4)},
                            "order": p.order})
            # The bounds are the body's as it stands: not its shadow, its soft
            # glows or the casting arm it raises for half a second.
            if p.name in ("shadow", "arm_front_cast") or r is None:
                continue
            box = list(r) if box is None else [min(box[0], r[0]), min(box[1], r[1]),
                                               max(box[0] + box[2], r[0] + r[2]) - min(box[0], r[0]),
                                               max(box[1] + box[3], r[1] + r[3]) - min(box[1], r[1])]
        # Bounds from the feet line up: a body's size is read from its top.
        y0 = max(box[1], 0.0)
        bounds = {"x": round(box[0], 4), "y": round(y0, 4), "width": round(box[2], 4),
                  "height": round(box[1] + box[3] - y0, 4)}
        emit(os.path.join(folder, "rig.json"),
             json.dumps({"id": self.id, "parts": entries, "bounds": bounds}, indent=1) + "\n")
        return bounds, sizes


def humanoid(rig_id, facing, H, skin=P.SKIN, bony=False, build=1.0, limb=1.0, head=None, head_r=1.45,
             torso=None, legs="pair", pants=None, boots=None, front=None, back=None, back_front=False,
             shield_arm=False, bow_arm=False, cape=None, cast=None, hunch=0.0, leg_len=3.9, hand=None,
             front_pose=None, back_pose=None, head_y=0.0, neck=True, shadow_w=None, extra_body=None,
             pauldron=None, cuff=None, back_behind=False):
    """A two-legged body. `torso(part, fr)` draws the chest, `head(part, cx, cy, r)`
    the head; `front`/`back` are held items. Returns the Rig."""
    s = H / 10.0
    rig = Rig(rig_id, facing, H)
    r = head_r * s
    hip_y = leg_len * s
    head_c = (0.2 * s + hunch * 1.6 * s, H - r + head_y * s)
    neck_p = (hunch * 1.0 * s, head_c[1] - r * 0.85)
    sh_y = neck_p[1] - 0.35 * s - hunch * 0.6 * s
    tw = 2.7 * s * build
    fr = {"s": s, "H": H, "hip": (0, hip_y), "sh_y": sh_y, "tw": tw, "neck": neck_p, "hunch": hunch,
          "head": head_c, "r": r}
    hand = hand or skin
    pants = pants or P.deeper(skin, 0.1)
    boots = boots or P.LEATHER
    lw = 1.05 * s * limb
    aw = 0.86 * s * limb  # arms a little slimmer than legs, so the chest shows past them
    # Shadow under the feet.
    sh = rig.part("shadow", (0, 0), outline=0)
    P.shadow(sh, shadow_w or (tw + 3.2 * s))
    # Cape hangs from the back of the neck.
    if cape:
        cp = rig.part("cape", (-0.3 * s + hunch * s, sh_y + 0.3 * s))
        x0 = -0.3 * s + hunch * s
        if callable(cape):
            cape(cp, x0, sh_y, tw, s)
        else:
            cp.fill(poly([(x0 + 0.5 * s, sh_y + 0.5 * s), (x0 - tw * 0.55, sh_y + 0.2 * s),
                          (x0 - tw * 0.75 - 0.8 * s, 1.2 * s), (x0 - tw * 0.2 - 0.6 * s, 0.9 * s), (x0 + 0.2 * s, 1.4 * s),
                          (x0 + 0.6 * s, sh_y - 0.6 * s)], smooth=0.4), cape)
    # Limbs behind the body.
    if bony:
        shb = (-0.5 * s * build + hunch * 1.2 * s, sh_y - 0.05 * s)
        shf = (0.45 * s * build + hunch * 1.2 * s, sh_y - 0.15 * s)
    else:
        # The shoulders sit in the top outer corners of the chest, the joint
        # half an arm's width in from the corner, so an arm never grows out of
        # the chin or the middle of the chest.
        corner_x, corner_y = tw * 0.5, sh_y + 0.45 * s
        inset = aw * 0.5
        shb = (-corner_x + inset * 0.8 + hunch * 1.2 * s, corner_y - inset)
        shf = (corner_x - inset + hunch * 1.2 * s, corner_y - inset - 0.1 * s)
    if shield_arm:
        elb, hnd = (shb[0] + 0.6 * s, shb[1] - 1.6 * s), (shb[0] + 2.0 * s * build, shb[1] - 2.1 * s)
    elif bow_arm:
        elb, hnd = (shb[0] + 1.4 * s, shb[1] - 0.5 * s), (shb[0] + 2.9 * s, shb[1] - 0.45 * s)
    else:
        elb, hnd = (shb[0] - 0.35 * s, shb[1] - 1.5 * s), (shb[0] + 0.1 * s, shb[1] - 2.8 * s * limb)
    if back_pose:
        elb, hnd = back_pose(shb, s)
    order = 35 if (back_front or shield_arm) else None
    ab = rig.part("arm_back", shb, order)
    P.arm(ab, shb, elb, hnd, aw * 0.95, P.deeper(skin if bony else (torso and torso.get("sleeve") or skin), 0.15),
          P.deeper(hand, 0.15), back, s, bony, item_behind=back_behind, cuff=cuff and P.deeper(cuff, 0.15))
    if legs == "pair":
        hb, hf = (-0.45 * s * build, hip_y), (0.4 * s * build, hip_y)
        lb = rig.part("leg_back", hb)
        P.leg(lb, hb, (-0.55 * s * build, 0), lw * 1.05, P.deeper(pants if not bony else skin, 0.18),
              P.deeper(boots if not bony else skin, 0.18), s, bony)
        lf = rig.part("leg_front", hf)
        P.leg(lf, hf, (0.35 * s * build, 0), lw * 1.1, pants if not bony else skin, boots if not bony else skin, s, bony)
    elif legs == "robe":
        lg = rig.part("legs", (0, hip_y))
        lg.fill(poly([(-0.9 * s, 0.1 * s), (1.5 * s, 0.1 * s), (1.55 * s, 0.0), (0.4 * s, 0.0)], smooth=0.3), boots)
        lg.fill(poly([(-1.8 * s, 0.0), (1.2 * s, 0.0), (2.1 * s, 0.3 * s), (2.0 * s, 0.7 * s)]), boots, light=1, dark=2)
        lg.fill(poly([(-tw * 0.55, hip_y + 0.3 * s), (tw * 0.5, hip_y + 0.3 * s), (tw * 0.62 + 0.4 * s, 0.5 * s),
                      (0, 0.25 * s), (-tw * 0.68 - 0.4 * s, 0.5 * s)], smooth=0.25), pants)
    # The body.
    bd = rig.part("body", (0, hip_y))
    if torso:
        torso["draw"](bd, fr)
    if extra_body:
        extra_body(bd, fr)
    # The head, turning about the neck.
    if head:
        hd = rig.part("head", neck_p)
        if neck:
            hd.tube([neck_p, (head_c[0] - 0.1 * s, head_c[1] - 0.3 * s)], 0.9 * s, skin)
        head(hd, head_c[0], head_c[1], r)
    # The weapon arm.
    if bow_arm:
        elf, hnf = (shf[0] - 0.5 * s, shf[1] - 1.3 * s), (shf[0] + 0.6 * s, shf[1] - 0.6 * s)
    else:
        elf, hnf = (shf[0] + 0.25 * s, shf[1] - 1.45 * s), (shf[0] + 1.05 * s, shf[1] - 2.5 * s * limb)
    if front_pose:
        elf, hnf = front_pose(shf, s)
    af = rig.part("arm_front", shf)
    sleeve = skin if bony else (torso and torso.get("sleeve") or skin)
    P.arm(af, shf, elf, hnf, aw, sleeve, hand, front, s, bony, cuff=cuff, pauldron=pauldron)
    if cast:
        ac = rig.part("arm_front_cast", shf)
        elc, hnc = (shf[0] + 1.2 * s, shf[1] + 0.4 * s), (shf[0] + 2.0 * s, shf[1] + 1.9 * s)
        P.arm(ac, shf, elc, hnc, aw, sleeve, hand, cast, s, bony, cuff=cuff, pauldron=pauldron)
    return rig


# --- torsos --------------------------------------------------------------

def torso_shape(fr, top=0.45, bottom=-0.55, taper=0.82, belly=0.0):
    s, tw, hy, sy, hb = fr["s"], fr["tw"], fr["hip"][1], fr["sh_y"], fr["hunch"]
    x = hb * 1.2 * s
    return poly([(-tw * 0.5 * taper, hy + bottom * s), (tw * 0.5 * taper + belly * s, hy + bottom * s),
                 (tw * 0.52 + belly * s * 1.3, (hy + sy) / 2), (tw * 0.5 + x, sy + top * s),
                 (x, sy + (top + 0.25) * s), (-tw * 0.5 + x, sy + top * s), (-tw * 0.55, (hy + sy) / 2)],
                smooth=0.45)


def tunic(tones, belt=P.LEATHER, trim=None, sleeve=None, tabard=None, buckle=P.GOLD, belly=0.0, skirt=None):
    def draw(part, fr):
        s, tw, hy, sy = fr["s"], fr["tw"], fr["hip"][1], fr["sh_y"]
        if skirt:
            part.fill(poly([(-tw * 0.55, hy + 0.2 * s), (tw * 0.55, hy + 0.2 * s), (tw * 0.62, hy - 1.3 * s),
                            (-tw * 0.62, hy - 1.3 * s)], smooth=0.2), skirt)
        part.fill(torso_shape(fr, belly=belly), tones)
        if tabard:
            part.fill(poly([(-tw * 0.12, sy + 0.3 * s), (tw * 0.34, sy + 0.3 * s), (tw * 0.3, hy - 1.2 * s),
                            (tw * 0.05, hy - 1.45 * s), (-tw * 0.16, hy - 1.2 * s)]), tabard)
        if trim:
            part.tube([(-tw * 0.25, sy + 0.35 * s), (tw * 0.1, sy - 0.1 * s), (tw * 0.45, sy + 0.3 * s)], 0.45 * s, trim,
                      smooth=0.6)
        if belt:
            part.fill(rect(-tw * 0.55, hy - 0.15 * s, tw * 1.1 + belly * s * 1.2, 0.7 * s, 0.2 * s), belt,
                      light=1.5, dark=2)
            if buckle:
                part.fill(rect(tw * 0.15, hy - 0.2 * s, 0.75 * s, 0.8 * s, 0.15 * s), buckle, light=1, dark=1.5)
    return {"draw": draw, "sleeve": sleeve or tones}


def plate(tones, tabard=None, trim=P.GOLD, sleeve=None, emblem=None, skirt=None):
    def draw(part, fr):
        s, tw, hy, sy = fr["s"], fr["tw"], fr["hip"][1], fr["sh_y"]
        part.fill(poly([(-tw * 0.55, hy + 0.3 * s), (tw * 0.55, hy + 0.3 * s), (tw * 0.65, hy - 1.1 * s),
                        (-tw * 0.62, hy - 1.1 * s)], smooth=0.2), skirt or P.deeper(tones, 0.1))
        part.fill(torso_shape(fr, taper=0.9), tones)
        part.line([(-tw * 0.3, (hy + sy) / 2 + 0.2 * s), (tw * 0.4, (hy + sy) / 2 + 0.2 * s)], 0.22 * s,
                  P.deeper(tones, 0.35)[0])
        if tabard:
            part.fill(poly([(-tw * 0.1, sy + 0.1 * s), (tw * 0.38, sy + 0.1 * s), (tw * 0.34, hy - 1.35 * s),
                            (tw * 0.12, hy - 1.6 * s), (-tw * 0.12, hy - 1.35 * s)]), tabard)
            if emblem:
                emblem(part, tw * 0.14, (hy + sy) / 2 + 0.3 * s, 0.7 * s)
        part.fill(rect(-tw * 0.55, hy - 0.15 * s, tw * 1.12, 0.6 * s, 0.2 * s), trim, light=1.5, dark=2)
    return {"draw": draw, "sleeve": sleeve or tones}


def ribs(cloth=None, armor=None, spine=BONE):
    """A skeleton's chest: spine, rib cage, pelvis; rags or a breastplate over it."""
    def draw(part, fr):
        s, tw, hy, sy, hb = fr["s"], fr["tw"], fr["hip"][1], fr["sh_y"], fr["hunch"]
        x = hb * 1.2 * s
        part.fill(poly([(-1.1 * s, hy + 0.35 * s), (1.1 * s, hy + 0.35 * s), (1.2 * s, hy - 0.4 * s),
                        (0.2 * s, hy - 0.8 * s), (-1.2 * s, hy - 0.4 * s)], smooth=0.5), BONE)
        part.tube([(-0.35 * s, hy + 0.2 * s), (-0.35 * s + x * 0.5, sy - 0.1 * s), (x - 0.2 * s, sy + 0.7 * s)],
                  0.7 * s, spine, smooth=0.6)
        cage = poly([(-0.9 * s + x * 0.4, hy + 1.35 * s), (1.0 * s + x * 0.5, hy + 1.2 * s), (1.45 * s + x, sy - 0.2 * s),
                     (0.5 * s + x, sy + 0.55 * s), (-0.9 * s + x, sy + 0.4 * s), (-1.2 * s + x * 0.6, sy - 0.6 * s)],
                    smooth=0.7)
        part.fill(cage, BONE)
        for k in range(3):
            y = sy - 0.45 * s - k * 0.62 * s
            part.curve([(-0.6 * s + x * 0.8, y + 0.1 * s), (0.35 * s + x * 0.8, y - 0.12 * s),
                        (1.15 * s + x * 0.8, y + 0.05 * s)], 0.26 * s, P.OUTLINE, smooth=0.8)
        if cloth:
            part.fill(poly([(-1.2 * s, hy + 0.45 * s), (1.25 * s, hy + 0.45 * s), (1.45 * s, hy - 0.95 * s),
                            (0.8 * s, hy - 0.6 * s), (0.3 * s, hy - 1.3 * s), (-0.3 * s, hy - 0.7 * s),
                            (-1.3 * s, hy - 1.1 * s)]), cloth)
            part.fill(rect(-1.25 * s, hy + 0.25 * s, 2.6 * s, 0.55 * s, 0.15 * s), P.LEATHER, light=1, dark=1.5)
        if armor:
            part.fill(poly([(-0.3 * s + x, sy + 0.45 * s), (1.5 * s + x, sy + 0.05 * s), (1.3 * s + x * 0.7, hy + 1.4 * s),
                            (0.3 * s + x * 0.5, hy + 1.1 * s), (-0.2 * s + x * 0.6, sy - 0.8 * s)], smooth=0.3), armor)
    return {"draw": draw, "sleeve": BONE}


def robe(tones, trim=P.GOLD, sash=None, sleeve=None, collar=None, emblem=None):
    def draw(part, fr):
        s, tw, hy, sy = fr["s"], fr["tw"], fr["hip"][1], fr["sh_y"]
        part.fill(torso_shape(fr, bottom=-0.9, taper=1.0), tones)
        part.tube([(tw * 0.12, sy + 0.4 * s), (tw * 0.22, hy - 0.8 * s)], 0.55 * s, trim)
        if sash:
            part.fill(rect(-tw * 0.55, hy - 0.1 * s, tw * 1.12, 0.6 * s, 0.2 * s), sash, light=1.5, dark=2)
        if collar:
            part.fill(poly([(-tw * 0.55, sy + 0.2 * s), (tw * 0.55, sy + 0.2 * s), (tw * 0.35, sy - 0.9 * s),
                            (0.1 * s, sy - 1.3 * s), (-tw * 0.4, sy - 0.9 * s)], smooth=0.5), collar)
        if emblem:
            emblem(part, tw * 0.14, (hy + sy) / 2 + 0.1 * s, 0.65 * s)
    return {"draw": draw, "sleeve": sleeve or tones}
