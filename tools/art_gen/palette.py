"""The one palette every piece of Ossward art is drawn from.

Dark-fantasy undead (bone, soul teal, soul violet, grave cloth, rusted
metal) against a bright kingdom (crimson, gold, steel blue), on a muted
field that shifts by region. Each colour comes as base / light / shadow:
flat fills lit from the top left.
"""

OUTLINE = "#1a1420"


def outline_width(height):
    """Stroke of the dark outline for a sprite of this many pixels tall."""
    if height >= 256:
        return 6
    if height >= 96:
        return 4
    return 3


# Undead
BONE, BONE_LIGHT, BONE_SHADOW = "#e8dfc8", "#f7f1e1", "#b9ad92"
TEAL, TEAL_GLOW, TEAL_DEEP = "#3fe0c5", "#9ff5e6", "#1f8f80"
VIOLET, VIOLET_LIGHT, VIOLET_SHADOW = "#8a5cf0", "#b89cff", "#5a37a8"
CLOTH, CLOTH_SHADOW = "#3b3450", "#2a2438"
RUST, RUST_SHADOW = "#6e6a72", "#4a4650"

# Kingdom
CRIMSON, CRIMSON_LIGHT, CRIMSON_SHADOW = "#c8323c", "#e85a5f", "#8e1f2a"
GOLD, GOLD_LIGHT, GOLD_SHADOW = "#e8b53a", "#f7d774", "#a87b1c"
BLUE, BLUE_LIGHT, BLUE_SHADOW = "#4f7fb8", "#7fa8d8", "#345a88"
STEEL, STEEL_SHADOW = "#b8c0cc", "#7d8794"
SKIN, SKIN_SHADOW = "#e7b48f", "#c98e6a"
WOOD, WOOD_SHADOW = "#8a5a34", "#5e3b20"

# Field (base / shadow)
GRASS, GRASS_SHADOW = "#6f8a4e", "#4f6a38"
EARTH, EARTH_SHADOW = "#7a6448", "#5a4a36"
STONE, STONE_SHADOW = "#8a8c90", "#62646a"

# Interface
PANEL, PANEL_LIGHT = "#2b2536", "#3d3550"
FRAME = "#120e18"
ACCENT = GOLD
TEXT_LIGHT = "#f3ecd9"
PRIMARY, PRIMARY_PRESSED = "#2fa89a", "#1f7a70"
SECONDARY, SECONDARY_PRESSED = "#5a5070", "#463e5a"
DISABLED = "#4a4652"
REFUSAL = CRIMSON

# Triads (base, light, shadow) for the shading helpers.
T_BONE = (BONE, BONE_LIGHT, BONE_SHADOW)
T_TEAL = (TEAL, TEAL_GLOW, TEAL_DEEP)
T_VIOLET = (VIOLET, VIOLET_LIGHT, VIOLET_SHADOW)
T_CLOTH = (CLOTH, "#4e4668", CLOTH_SHADOW)
T_RUST = (RUST, "#8c8890", RUST_SHADOW)
T_CRIMSON = (CRIMSON, CRIMSON_LIGHT, CRIMSON_SHADOW)
T_GOLD = (GOLD, GOLD_LIGHT, GOLD_SHADOW)
T_BLUE = (BLUE, BLUE_LIGHT, BLUE_SHADOW)
T_STEEL = (STEEL, "#dde2ea", STEEL_SHADOW)
T_SKIN = (SKIN, "#f3cdb0", SKIN_SHADOW)
T_WOOD = (WOOD, "#a8744a", WOOD_SHADOW)
T_PANEL = (PANEL, PANEL_LIGHT, "#1f1a28")
T_PRIMARY = (PRIMARY, "#4fc9b9", PRIMARY_PRESSED)
T_PRIMARY_DOWN = (PRIMARY_PRESSED, "#2a9487", "#155a53")
T_SECONDARY = (SECONDARY, "#72688a", SECONDARY_PRESSED)
T_SECONDARY_DOWN = (SECONDARY_PRESSED, "#564c6c", "#342d45")
T_DISABLED = (DISABLED, "#58545f", "#38353e")
T_GRASS = (GRASS, "#88a262", GRASS_SHADOW)
T_EARTH = (EARTH, "#957c5c", EARTH_SHADOW)
T_STONE = (STONE, "#a4a6aa", STONE_SHADOW)
T_GREEN = ("#5fae4a", "#8ad06a", "#3d7a30")  # poison, plague, moss

# Regions 1..10: (name, grass, grass shadow, earth, earth shadow, stone, stone shadow, sky top, sky bottom)
REGIONS = [
    ("meadow", "#6f8a4e", "#4f6a38", "#7a6448", "#5a4a36", "#8a8c90", "#62646a"),
    ("forest", "#557a46", "#3b5a32", "#6a5640", "#4c3e30", "#7e8488", "#5a6064"),
    ("marsh", "#5f7458", "#445640", "#5e5a44", "#444232", "#7a8078", "#585e58"),
    ("hills", "#7a8a50", "#5a6a3a", "#84704e", "#62523a", "#8e8c86", "#666460"),
    ("snow", "#c8d0d8", "#98a4b2", "#8a8a90", "#66666e", "#9aa0aa", "#707680"),
    ("desert", "#c2a46a", "#9a7e4c", "#a88a5a", "#806842", "#a09482", "#787060"),
    ("volcanic", "#5a4a48", "#3e3232", "#5e4238", "#402c26", "#6a5e5c", "#4a4040"),
    ("cathedral city", "#7a8260", "#5a6046", "#8a7a62", "#645848", "#a8a49a", "#7c786e"),
    ("dark forest", "#3e5440", "#2a3a2c", "#4e4236", "#362e26", "#62686a", "#464a4c"),
    ("castle", "#6a7058", "#4c5040", "#6e6254", "#4e463c", "#9094a0", "#666a76"),
]
