#!/usr/bin/env python3
"""Writes the game's authored content under content/.

The numbers live here, in one place, so that the campaign's curves (stage
mixes, modes, missions, prices) can be retuned and regenerated together.
The generated JSON is committed; the game and the content checker read only
the JSON. Run from anywhere:

    python3 tools/content_gen/generate_content.py           # writes content/
    python3 tools/content_gen/generate_content.py --check   # writes nothing

--check fails, naming the files, when a committed file is not what this
script writes (a hand edit, or a change here that was never run); ctest runs
it. It writes the units, enemies, spells and stages folders whole (a file it
no longer makes is removed), the config files, and the "Game" string tables;
the "UI" tables (content/localization/UI.*.json) are written by hand.
"""
import json
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
STAGE_COUNT = 120
REGION = 12

texts = {"ko": {}, "en": {}}


def text(key, ko, en):
    texts["ko"][key] = ko
    texts["en"][key] = en


# What a run makes: the path under content/ of every file and its text, and
# the folders it owns whole.
outputs = {}
owned_folders = []


def as_json(value):
    return json.dumps(value, ensure_ascii=False, indent=2) + "\n"


def write(folder, name, value):
    outputs[os.path.join(folder, name + ".json")] = as_json(value)


def clean_folder(folder):
    owned_folders.append(folder)


def stray_files():
    """Files in an owned folder that this run does not make."""
    stray = []
    for folder in owned_folders:
        path = os.path.join(ROOT, folder)
        if os.path.isdir(path):
            for name in sorted(os.listdir(path)):
                rel = os.path.join(folder, name)
                if name.endswith(".json") and rel not in outputs:
                    stray.append(rel)
    return stray


def read(rel):
    try:
        with open(os.path.join(ROOT, rel), encoding="utf-8") as f:
            return f.read()
    except OSError:
        return None


# ---- undead units -----------------------------------------------------------
# One dict per unit: the fields of its units/<id>.json (UnitData's members,
# camelCase) plus ko and en, each a (name, description) pair. The list is in
# unlock order (unlockGold rising): the army screen, the codex and the battle
# HUD show the units in this order, and the missions take the last one owned
# as the newest. Each unit also needs an entry in UNIT_OWNED_FROM below, a
# rig in tools/art_gen/rigs.py and a portrait in tools/art_gen/portraits.py.
UNITS = [
    dict(id="skeleton_soldier", unlockGold=0, soulCost=15, summonCooldown=1.5, upgradeMultiplier=1,
         hpLv1=120, attackLv1=15, attackInterval=1.0, attackIntervalJitter=0.1, moveSpeed=50, range=40,
         skill="Combo", skillChance=0.15, skillCount=3, skillKnockback=20,
         ko=("해골 병사", "값싸고 꾸준한 전사. 가끔 연타를 퍼부어 적을 밀쳐 냅니다."),
         en=("Skeleton Soldier", "A cheap, steady fighter. Now and then it lands a flurry of blows that pushes the enemy back.")),
    dict(id="skeleton_archer", unlockGold=2000, soulCost=25, summonCooldown=3, upgradeMultiplier=1,
         hpLv1=80, attackLv1=20, attackInterval=1.4, attackIntervalJitter=0.1, moveSpeed=45, range=260,
         attackStyle="Ranged", skill="PiercingShot", skillChance=0.2, skillDamageMultiplier=1.6, skillCount=3,
         ko=("해골 궁수", "멀리서 활을 쏩니다. 가끔 관통 사격으로 줄지어 선 적 여럿을 꿰뚫습니다."),
         en=("Skeleton Archer", "Shoots from afar. Now and then a piercing shot runs through several enemies in a row.")),
    dict(id="zombie_brute", unlockGold=8000, soulCost=40, summonCooldown=5, upgradeMultiplier=2,
         hpLv1=420, attackLv1=28, attackInterval=1.6, attackIntervalJitter=0.15, moveSpeed=35, range=45,
         skill="Cleave", skillChance=0.25, skillDamageMultiplier=1.5, skillRadius=90, skillStunSeconds=0.3,
         ko=("거구 좀비", "느리지만 튼튼합니다. 가끔 내려찍기로 대상 주변의 적을 모두 쳐 잠시 기절시킵니다."),
         en=("Zombie Brute", "Slow but tough. Now and then it cleaves every enemy around its target, stunning them briefly.")),
    dict(id="ghoul", unlockGold=20000, soulCost=35, summonCooldown=4, upgradeMultiplier=2,
         hpLv1=220, attackLv1=30, attackInterval=0.8, attackIntervalJitter=0.1, moveSpeed=80, range=40,
         skill="Jump", skillChance=0.25, skillDamageMultiplier=2, skillStunSeconds=0.8,
         ko=("구울", "빠르고 굶주린 구울. 가끔 적에게 뛰어들어 기절시킵니다."),
         en=("Ghoul", "Fast and hungry. Now and then it leaps onto an enemy and stuns it.")),
    dict(id="corpse_golem", unlockGold=50000, soulCost=70, summonCooldown=9, upgradeMultiplier=3,
         hpLv1=1400, attackLv1=30, attackInterval=1.8, attackIntervalJitter=0.2, moveSpeed=28, range=45,
         skill="Bulwark", skillDamageMultiplier=0.6,
         ko=("시체 골렘", "살덩이로 된 벽. 망령 기사의 오라 안에서는 받는 피해가 크게 줄어듭니다."),
         en=("Corpse Golem", "A wall of flesh that takes far less damage inside the Revenant's aura.")),
    dict(id="plague_thrower", unlockGold=100000, soulCost=60, summonCooldown=7, upgradeMultiplier=3,
         hpLv1=180, attackLv1=35, attackInterval=2.0, attackIntervalJitter=0.2, moveSpeed=40, range=240,
         attackStyle="Ranged", targetStyle="Area", areaRadius=80,
         skill="Bomb", skillChance=0.2, skillDamageMultiplier=2, skillRadius=130, skillStunSeconds=0.5,
         ko=("역병 투척병", "역병 약병을 던져 떨어진 자리 주변의 적까지 맞힙니다. 가끔 폭탄으로 무리를 기절시킵니다."),
         en=("Plague Thrower", "Lobs plague flasks that splash the enemies around where they land. Now and then a bomb stuns the whole crowd.")),
    dict(id="death_knight", unlockGold=180000, soulCost=100, summonCooldown=12, upgradeMultiplier=4,
         hpLv1=1100, attackLv1=70, attackInterval=1.2, attackIntervalJitter=0.1, moveSpeed=65, range=45,
         skill="Charge", skillDamageMultiplier=3, skillStunSeconds=1,
         ko=("죽음의 기사", "적진으로 돌격하는 기사. 움직인 뒤의 첫 일격은 큰 피해를 주고 적을 기절시킵니다."),
         en=("Death Knight", "Charges in: its first strike after moving deals heavy damage and stuns.")),
    dict(id="banshee", unlockGold=300000, soulCost=90, summonCooldown=10, upgradeMultiplier=4,
         hpLv1=400, attackLv1=40, attackInterval=1.3, attackIntervalJitter=0.1, moveSpeed=60, range=200,
         attackStyle="Ranged", skill="Freeze", skillChance=0.25, skillDamageMultiplier=1.5, skillStunSeconds=1.5,
         ko=("밴시", "울부짖음으로 적을 꽁꽁 얼릴 수 있습니다."),
         en=("Banshee", "Its wail can freeze an enemy solid.")),
    dict(id="bone_dragon", unlockGold=500000, soulCost=160, summonCooldown=20, upgradeMultiplier=5,
         hpLv1=2400, attackLv1=90, attackInterval=1.8, attackIntervalJitter=0.2, moveSpeed=45, range=220,
         attackStyle="Ranged", targetStyle="Area", areaRadius=100,
         skill="FireBreath", skillChance=0.3, skillDamageMultiplier=1.8, skillRadius=180,
         ko=("뼈 용", "넓은 범위에 불을 뿜어 적을 태웁니다."),
         en=("Bone Dragon", "Breathes fire over a wide area.")),
]

# The stage from which the campaign expects each unit to be owned (missions and
# destiny hands only ask for these), from the gold the earlier stages pay; it
# rises with the unlock order. Every unit of UNITS needs one.
UNIT_OWNED_FROM = {"skeleton_soldier": 1, "skeleton_archer": 5, "zombie_brute": 9, "ghoul": 14,
                   "corpse_golem": 24, "plague_thrower": 34, "death_knight": 46, "banshee": 60, "bone_dragon": 76}

# ---- kingdom soldiers -------------------------------------------------------
SOLDIERS = [
    dict(id="militia", hp=80, attack=8, attackInterval=1.2, attackIntervalJitter=0.1, moveSpeed=45, range=40, threat=10,
         ko="민병", en="Militia", intro=1),
    dict(id="village_guard", hp=160, attack=10, attackInterval=1.2, attackIntervalJitter=0.1, moveSpeed=40, range=40,
         threat=18, ko="마을 경비병", en="Village Guard", intro=3),
    dict(id="slinger", hp=70, attack=12, attackInterval=1.6, attackIntervalJitter=0.2, moveSpeed=45, range=220,
         attackStyle="Ranged", threat=18, ko="투석병", en="Slinger", intro=6),
    dict(id="blacksmith", hp=220, attack=18, attackInterval=1.5, attackIntervalJitter=0.1, moveSpeed=38, range=40,
         threat=25, ko="대장장이", en="Blacksmith", intro=9),
    dict(id="hunter", hp=110, attack=16, attackInterval=1.5, attackIntervalJitter=0.2, moveSpeed=48, range=280,
         attackStyle="Ranged", threat=28, ko="사냥꾼", en="Hunter", intro=16),
    dict(id="thief", hp=90, attack=20, attackInterval=0.9, attackIntervalJitter=0.1, moveSpeed=80, range=40,
         threat=25, stealth=True, stealthDelay=3, ko="도둑", en="Thief", intro=22),
    dict(id="forest_ranger", hp=180, attack=24, attackInterval=1.4, attackIntervalJitter=0.2, moveSpeed=50, range=320,
         attackStyle="Ranged", threat=45, ko="숲 순찰자", en="Forest Ranger", intro=30),
    dict(id="bottle_thrower", hp=140, attack=22, attackInterval=2.0, attackIntervalJitter=0.2, moveSpeed=40, range=240,
         attackStyle="Ranged", targetStyle="Area", areaRadius=90, threat=45, ko="병 투척꾼", en="Bottle Thrower", intro=40),
    dict(id="mace_monk", hp=520, attack=34, attackInterval=1.3, attackIntervalJitter=0.1, moveSpeed=36, range=45,
         threat=70, ko="철퇴 수도승", en="Mace Monk", intro=52),
    dict(id="village_chief", hp=700, attack=30, attackInterval=1.4, attackIntervalJitter=0.1, moveSpeed=30, range=45,
         threat=120, summons="militia", summonInterval=8, summonCount=2, ko="촌장", en="Village Chief", intro=66),
]

# One boss per boss stage (12, 24, ..., 120).
BOSSES = [
    dict(id="militia_captain", hp=4000, attack=40, attackInterval=1.5, moveSpeed=30, range=45, threat=100,
         pattern="ShieldBash", patternChance=0.25, patternValue=80, patternSeconds=1,
         summons="militia", summonInterval=15, summonCount=2, ko="민병대장", en="Militia Captain"),
    dict(id="court_magician", hp=6000, attack=40, attackInterval=1.8, moveSpeed=28, range=260, attackStyle="Ranged",
         threat=150, pattern="Polymorph", patternInterval=10, patternRadius=420, patternSeconds=4,
         summons="slinger", summonInterval=15, summonCount=1, ko="궁정 마법사", en="Court Magician"),
    dict(id="iron_sentinel", hp=9000, attack=55, attackInterval=2.0, moveSpeed=25, range=60, threat=200,
         pattern="Sweep", patternValue=3, ko="강철 파수꾼", en="Iron Sentinel"),
    dict(id="shadow_inquisitor", hp=9000, attack=70, attackInterval=1.2, moveSpeed=40, range=45, threat=250,
         pattern="Teleport", patternInterval=8, patternRadius=250,
         summons="thief", summonInterval=15, summonCount=1, ko="그림자 심문관", en="Shadow Inquisitor"),
    dict(id="high_priestess", hp=15000, attack=50, attackInterval=1.6, moveSpeed=26, range=240, attackStyle="Ranged",
         threat=300, pattern="HolyAura", patternRadius=250, patternValue=12,
         summons="village_guard", summonInterval=18, summonCount=2, ko="대사제", en="High Priestess"),
    dict(id="grand_templar", hp=20000, attack=100, attackInterval=1.6, moveSpeed=30, range=50, threat=350,
         pattern="Purify", summons="mace_monk", summonInterval=20, summonCount=1, ko="대성기사", en="Grand Templar"),
    dict(id="dragon_rider", hp=18000, attack=70, attackInterval=2.2, moveSpeed=35, range=200, attackStyle="Ranged",
         targetStyle="Area", areaRadius=100, threat=400, pattern="Breath", patternChance=0.2, patternSeconds=0.8,
         ko="용기사", en="Dragon Rider"),
    dict(id="blessed_effigy", hp=2000, attack=45, attackInterval=2.0, moveSpeed=20, range=50, threat=450,
         pattern="HeroOnly", summons="forest_ranger", summonInterval=25, summonCount=1,
         ko="축복받은 석상", en="Blessed Effigy"),
    dict(id="royal_champion", hp=30000, attack=120, attackInterval=1.5, moveSpeed=38, range=50, threat=500,
         pattern="ShieldBash", patternChance=0.3, patternValue=120, patternSeconds=1.2,
         summons="bottle_thrower", summonInterval=20, summonCount=1, ko="왕실 투사", en="Royal Champion"),
    dict(id="kingdom_king", hp=40000, attack=120, attackInterval=1.6, moveSpeed=24, range=60, threat=600,
         pattern="HolyAura", patternRadius=300, patternValue=20,
         summons="village_chief", summonInterval=30, summonCount=1, ko="국왕", en="The King"),
]

# ---- spells -------------------------------------------------------------------
# Each description shows the staff's figure, {value}: the damage of a hit
# (the top of Judgment's range, Rot's damage per second), the heal of Mend,
# the soul of Harvest, the seconds of Shriek's stun, at the staff's power.
SPELLS = [
    dict(id="soul_bolt", kind="Bolt", manaCost=20, damage=70, maxTargets=1, range=450, extraTargetEvery=5,
         ko=("영혼 화살", "앞쪽의 가장 가까운 적에게 영혼의 화살을 날려 {value:0}의 피해를 줍니다. 강화 %(extraTargetEvery)d단계마다 한 명씩 더 맞힙니다."),
         en=("Soul Bolt", "Fires a bolt of soul at the nearest enemy ahead for {value:0} damage. Every %(extraTargetEvery)d enhancement levels, it strikes one more enemy."),
         price=500, sold=True),
    dict(id="bone_mend", kind="Mend", manaCost=30, amount=300,
         ko=("뼈 잇기", "망령 기사와 오라 안의 아군 모두의 상처를 메워 체력을 {value:0} 회복합니다."),
         en=("Bone Mend", "Knits the wounds of the Revenant and of every ally in its aura, healing {value:0} HP.")),
    dict(id="grave_grip", kind="Grip", manaCost=30, damage=40, range=400, duration=2.5,
         ko=("무덤의 손아귀", "땅에서 솟은 손이 앞쪽의 가장 가까운 적을 붙잡아 {value:0}의 피해를 주고 묶어 둡니다."),
         en=("Grave Grip", "A hand bursts from the ground, hurting the nearest enemy ahead for {value:0} and holding it fast."),
         price=5000, sold=True),
    dict(id="hellfire", kind="Fire", manaCost=40, damage=120, range=420,
         ko=("지옥불", "앞쪽의 적들을 지옥불로 태워 {value:0}의 피해를 줍니다."),
         en=("Hellfire", "Burns the enemies ahead in hellfire for {value:0} damage."), price=12000, sold=True),
    dict(id="dread_shriek", kind="Shriek", manaCost=35, range=350, knockback=120, duration=1.5,
         ko=("공포의 비명", "비명으로 앞쪽의 적을 밀쳐 내고 {value:0.#}초 동안 기절시킵니다."),
         en=("Dread Shriek", "A shriek throws back the enemies ahead and stuns them for {value:plural:{value:0.#} second|{value:0.#} seconds}."), price=20000, sold=True),
    dict(id="soul_harvest", kind="Harvest", manaCost=40, amount=60,
         ko=("영혼 수확", "마나를 써서 영혼을 {value:0} 얻습니다."),
         en=("Soul Harvest", "Turns mana into {value:0} soul for more summons."), price=30000, sold=True),
    dict(id="plague_rot", kind="Rot", manaCost=35, damage=25, range=450, duration=6,
         ko=("역병 부패", "앞쪽의 가장 가까운 적을 썩게 해 %(duration)g초 동안 매초 {value:0}의 피해를 줍니다."),
         en=("Plague Rot", "Rots the nearest enemy ahead, hurting it for {value:0} each second for %(duration)g seconds."), price=45000, sold=True),
    dict(id="tombstone", kind="Tombstone", manaCost=50, damage=200, range=500, radius=120,
         ko=("묘비 낙하", "앞쪽의 가장 가까운 적 위로 묘비를 떨어뜨려 주변까지 짓눌러 {value:0}의 피해를 줍니다."),
         en=("Tombstone", "Drops a tombstone on the nearest enemy ahead, crushing everything around it for {value:0} damage."),
         price=70000, sold=True),
    dict(id="black_lightning", kind="Lightning", manaCost=55, damage=180, range=600, radius=100,
         ko=("검은 번개", "앞쪽의 적 하나에게 검은 번개를 내리쳐 {value:0}의 피해를 주고, 그 주변의 적에게 절반의 피해를 줍니다."),
         en=("Black Lightning", "Calls black lightning down on one enemy ahead for {value:0} damage, and half as much on those around it."),
         price=100000, sold=True),
    dict(id="final_judgment", kind="Judgment", manaCost=80, damage=400, damageMin=200, radius=180, killChance=0.2,
         killChancePerEnhancement=0.01, killChanceMax=0.5,
         ko=("최후의 심판", "하늘의 심판이 망령 기사 주변의 넓은 범위에 최대 {value:0}의 피해를 내립니다. 보스가 아닌 적은 단번에 쓰러질 수도 있습니다."),
         en=("Final Judgment", "Judgment falls over a wide area around the Revenant for up to {value:0} damage. Any enemy but a boss may fall at once."),
         price=150000, sold=False),
]
SPELL_PRICE = {"bone_mend": (800, True)}
STARTER_STAFFS = ["soul_bolt", "bone_mend"]
# When each spell shows up in destiny hands.
SPELL_FROM = {"soul_bolt": 1, "bone_mend": 1, "grave_grip": 8, "hellfire": 14, "dread_shriek": 22, "soul_harvest": 28,
              "plague_rot": 36, "tombstone": 48, "black_lightning": 60, "final_judgment": 80}

# ---- armour (one per effect, in the order of the old rings) -------------------
# Each description shows the piece's figure, {value}: a percentage for most
# effects, a plain amount for hit points, maximum mana and maximum soul, as
# the equipment screen and the codex hand it over.
ARMOR = [
    ("sage_hood", "Exp", 0.05, 0.01, 3000, "현자의 두건", "Sage's Hood", "전투에서 얻는 경험치가 {value:0.#}% 늘어납니다.", "{value:0.#}% more EXP from every battle."),
    ("robbers_gloves", "Gold", 0.05, 0.01, 3000, "도적의 장갑", "Robber's Gloves", "전투에서 얻는 골드가 {value:0.#}% 늘어납니다.", "{value:0.#}% more gold from every battle."),
    ("lucky_cloak", "Luck", 0.1, 0.02, 4000, "행운의 망토", "Lucky Cloak", "아이템이 {value:0.#}% 더 자주 떨어집니다.", "Items drop {value:0.#}% more often."),
    ("bone_plate", "HeroHp", 200, 40, 3000, "뼈 갑옷", "Bone Plate", "망령 기사의 최대 체력이 {value:0} 늘어납니다.", "Raises the Revenant's maximum HP by {value:0}."),
    ("moss_robe", "HeroRegen", 0.005, 0.001, 5000, "이끼 로브", "Moss Robe", "전투 중 망령 기사가 매초 최대 체력의 {value:0.#}%를 회복합니다.", "In battle the Revenant heals {value:0.#}% of its maximum HP every second."),
    ("bat_boots", "HeroMoveSpeed", 0.1, 0.01, 2500, "박쥐 장화", "Bat Boots", "망령 기사가 {value:0.#}% 더 빨리 움직입니다.", "The Revenant moves {value:0.#}% faster."),
    ("mana_helm", "ManaMax", 10, 2, 6000, "마나 투구", "Mana Helm", "최대 마나가 {value:0} 늘어납니다.", "Raises the mana maximum by {value:0}."),
    ("dark_vestment", "ManaRegen", 0.1, 0.02, 8000, "어둠의 제의", "Dark Vestment", "마나가 {value:0.#}% 더 빨리 차오릅니다.", "Mana refills {value:0.#}% faster."),
    ("soul_belt", "SoulRegen", 0.08, 0.015, 10000, "영혼 허리띠", "Soul Belt", "영혼이 {value:0.#}% 더 빨리 모입니다.", "Soul gathers {value:0.#}% faster."),
    ("jar_pack", "SoulMax", 20, 4, 8000, "항아리 배낭", "Jar Pack", "최대 영혼이 {value:0} 늘어납니다.", "Raises the soul maximum by {value:0}."),
]

# ---- hero skills (one per effect) ------------------------------------------------
SKILLS = [
    ("grave_wisdom", "Exp", 5, 0.03, False, "무덤의 지혜", "Grave Wisdom", "경험치 획득량이 늘어납니다.", "Gain more EXP."),
    ("tomb_robber", "Gold", 5, 0.04, False, "도굴꾼", "Tomb Robber", "골드 획득량이 늘어납니다.", "Gain more gold."),
    ("keen_eye", "Drop", 5, 0.05, False, "예리한 눈", "Keen Eye", "아이템이 더 자주 떨어집니다.", "Items drop more often."),
    ("sturdy_bones", "HeroHp", 10, 100, False, "튼튼한 뼈", "Sturdy Bones", "망령 기사의 최대 체력이 늘어납니다.", "Raises the Revenant's maximum HP."),
    ("undying_flesh", "HeroRegen", 5, 0.002, False, "불사의 육신", "Undying Flesh", "망령 기사가 전투 중 체력을 회복합니다.", "The Revenant heals during battle."),
    ("swift_steed", "HeroMoveSpeed", 5, 0.04, False, "날랜 군마", "Swift Steed", "망령 기사의 이동 속도가 빨라집니다.", "The Revenant rides faster."),
    ("bone_armor", "HeroDefense", 5, 0.04, False, "뼈 방패", "Bone Ward", "망령 기사가 받는 피해가 줄어듭니다.", "The Revenant takes less damage."),
    ("deep_well", "ManaMax", 5, 8, False, "깊은 샘", "Deep Well", "최대 마나가 늘어납니다.", "Raises the mana maximum."),
    ("dark_meditation", "ManaRegen", 5, 0.06, False, "어둠의 명상", "Dark Meditation", "마나 회복이 빨라집니다.", "Mana refills faster."),
    ("frugal_caster", "ManaCost", 5, 0.04, False, "절약 시전", "Frugal Caster", "지팡이 주문의 마나 소모가 줄어듭니다.", "Staff spells cost less mana."),
    ("soul_siphon", "SoulRegen", 5, 0.06, False, "영혼 흡수", "Soul Siphon", "영혼이 더 빨리 모입니다.", "Soul gathers faster."),
    ("soul_vessel", "SoulMax", 5, 15, False, "영혼 그릇", "Soul Vessel", "최대 영혼이 늘어납니다.", "Raises the soul maximum."),
    ("swift_rising", "SummonCooldown", 5, 0.05, False, "빠른 부활", "Swift Rising", "소환 대기 시간이 줄어듭니다.", "Summon cooldowns are shorter."),
    ("staff_mastery", "StaffEnhancement", 5, 1, False, "지팡이 숙련", "Staff Mastery", "스킬 레벨마다 모든 지팡이 주문이 한 단계씩 더 강화된 것처럼 시전됩니다.", "Every staff spell is cast one enhancement level higher per skill level."),
    ("armor_mastery", "ArmorEnhancement", 5, 1, False, "방어구 숙련", "Armour Mastery", "스킬 레벨마다 장착한 방어구가 한 단계씩 더 강화된 것처럼 작동합니다.", "Equipped armour works one enhancement level higher per skill level."),
    ("war_banner", "AuraAttack", 5, 0.03, True, "전쟁 깃발", "War Banner", "오라 안의 아군 공격력이 늘어납니다.", "Allies in the aura hit harder."),
    ("death_march", "AuraMoveSpeed", 5, 0.03, True, "죽음의 행진", "Death March", "오라 안의 아군이 더 빨리 걷습니다.", "Allies in the aura walk faster."),
    ("defense_aura", "AuraDefense", 5, 0.04, True, "수호의 오라", "Defence Aura", "오라 안의 아군이 받는 피해가 줄어듭니다.", "Allies in the aura take less damage."),
    ("skill_aura", "AuraSkillChance", 5, 0.04, True, "기술의 오라", "Skill Aura", "오라 안의 아군이 기술을 더 자주 씁니다.", "Allies in the aura use their skills more often."),
    ("unholy_mending", "AuraRegen", 5, 0.004, True, "부정한 치유", "Unholy Mending", "오라 안의 아군이 체력을 회복합니다.", "Allies in the aura heal over time."),
    ("frenzy", "AuraAttackSpeed", 5, 0.03, True, "광란", "Frenzy", "오라 안의 아군이 더 빨리 공격합니다.", "Allies in the aura attack faster."),
    ("wide_dominion", "AuraRadius", 5, 0.05, True, "넓은 지배", "Wide Dominion", "오라가 더 넓어집니다.", "The aura reaches farther."),
    ("last_stand", "AuraBerserk", 5, 0.06, True, "최후의 저항", "Last Stand", "오라 안에서 체력이 낮은 아군의 공격력이 크게 늘어납니다.", "Badly hurt allies in the aura hit much harder."),
]

MOODS = ["Night", "Day", "Sunset"]

# ---- economy: what drops sell for and how fast the hero levels -----------------
# Every item can drop in every region (the loot roll picks among all of them),
# so a staff priced for the last regions can fall on stage 1: a sale must stay
# a small share of what the battles pay. Drops come at the region's level or
# one above it, a boss's two above. campaign_walk sells every drop and prints,
# region by region, the sale gold against the battle gold.
SELL_RATIO = 0.025
DROP_ENHANCEMENT_SPREAD = 1
BOSS_DROP_ENHANCEMENT_BONUS = 2
# The experience curve, nearly linear: the first stages' battles are worth
# far more than their number suggests (the enemy base alone is 5000 HP), so
# a steep curve hands out levels in heaps at the start and starves the end.
# The pace it gives, about seven levels a region with the skill points the
# mid-game bosses are tuned for, is campaign_walk's ExpectedLevelAtRegionEnd.
EXP_CURVE_BASE = 100
EXP_CURVE_DIVISOR = 200


def unit_files():
    clean_folder("units")
    for u in UNITS:
        record = {k: v for k, v in u.items() if k not in ("ko", "en")}
        write("units", u["id"], record)
        text("unit.%s.name" % u["id"], u["ko"][0], u["en"][0])
        text("unit.%s.desc" % u["id"], u["ko"][1], u["en"][1])


def enemy_files():
    clean_folder("enemies")
    for e in SOLDIERS:
        record = {k: v for k, v in e.items() if k not in ("ko", "en", "intro")}
        write("enemies", e["id"], record)
        text("enemy.%s.name" % e["id"], e["ko"], e["en"])
    for b in BOSSES:
        record = {"id": b["id"], "isBoss": True}
        record.update({k: v for k, v in b.items() if k not in ("ko", "en", "id")})
        write("enemies", b["id"], record)
        text("enemy.%s.name" % b["id"], b["ko"], b["en"])


def spell_files():
    clean_folder("spells")
    for s in SPELLS:
        record = {k: v for k, v in s.items() if k not in ("ko", "en", "price", "sold")}
        write("spells", s["id"], record)
        text("spell.%s.name" % s["id"], s["ko"][0], s["en"][0])
        # A description states the spell's fixed figures from its record
        # ("%(duration)g"; a percent sign is "%%"), so retuning them keeps the
        # text true.
        text("spell.%s.desc" % s["id"], s["ko"][1] % record, s["en"][1] % record)


def owned_units(number):
    return [u["id"] for u in UNITS if UNIT_OWNED_FROM[u["id"]] <= number]


def spawns_for(number):
    available = [s["id"] for s in SOLDIERS if s["intro"] <= number]
    # The newest soldiers come most often; the oldest stay as fodder. A soldier
    # in its first stage comes now and then, so the player meets it gently.
    recent = available[-5:]
    weights = [1, 2, 3, 4, 3][-len(recent):]
    result = []
    for soldier, weight in zip(recent, weights):
        intro = next(s["intro"] for s in SOLDIERS if s["id"] == soldier)
        if intro == number and len(recent) > 1:
            weight = 1
        result.append({"enemy": soldier, "weight": weight})
    return result


def mode_for(number):
    place = (number - 1) % REGION + 1
    return {4: "Destiny", 7: "Escort", 10: "Graveyard"}.get(place, "Normal")


def whole_minutes(seconds):
    # A time mission's text states whole minutes ("Clear within 3 min"), so
    # its limit is one: the nearest (half to even, as the text rounds), so
    # the curve keeps its shape and a player who meets the limit the text
    # states earns the star. The content checker refuses any other limit.
    return 60 * round(seconds / 60)


def missions_for(number, mode, boss):
    owned = owned_units(number)
    newest = owned[-1]
    region = (number - 1) // REGION
    clear_seconds = whole_minutes(150 + number)
    kills = 2 + number // 20
    losses = 6 + number // 10
    hero_share = round(0.5 + 0.2 * min(1.0, number / STAGE_COUNT), 2)
    if mode == "Escort":
        return [{"type": "CartHpAbove", "value": 0.5},
                {"type": "ClearWithin", "value": whole_minutes(115 if region % 2 == 0 else 110)}]
    if mode == "Destiny":
        return [{"type": "CardsLeft", "value": 2 if number < 60 else 3},
                {"type": "MaxUnitLosses", "value": losses}]
    if mode == "Graveyard":
        return [{"type": "MaxUnitLosses", "value": losses + 4},
                {"type": "StaffKills", "value": kills}]
    if boss:
        return [{"type": "HeroHpAbove", "value": hero_share},
                {"type": "ClearWithin", "value": whole_minutes(150 + number + 60)}]
    rotation = [
        [{"type": "ClearWithin", "value": clear_seconds}, {"type": "MaxUnitLosses", "value": losses}],
        [{"type": "StaffKills", "value": kills}, {"type": "HeroHpAbove", "value": hero_share}],
        [{"type": "SummonUnit", "value": 3 + number // 20, "unit": newest},
         {"type": "ClearWithin", "value": clear_seconds}],
        [{"type": "ForbidUnit", "value": 0, "unit": "skeleton_soldier" if number > 8 else newest},
         {"type": "StaffKills", "value": kills}],
        [{"type": "HeroHpAbove", "value": hero_share}, {"type": "MaxUnitLosses", "value": losses}],
    ]
    # Without a second unit a ForbidUnit mission could only forbid the starter.
    pick = rotation[number % len(rotation)]
    if pick[0]["type"] == "ForbidUnit" and len(owned) < 2:
        pick = rotation[1]
    return pick


FIRST_STAGES_THREAT = {1: 0.6, 2: 0.7, 3: 0.75, 5: 0.85, 6: 0.9}


def stage_files():
    clean_folder("stages")
    names = []
    for number in range(1, STAGE_COUNT + 1):
        region = (number - 1) // REGION
        boss = BOSSES[number // REGION - 1]["id"] if number % REGION == 0 else None
        mode = "Normal" if boss else mode_for(number)
        stage = {"number": number, "spawns": spawns_for(number)}
        if boss:
            stage["boss"] = boss
            stage["threatScale"] = 0.6
        elif mode in ("Escort", "Graveyard"):
            stage["threatScale"] = 0.9
        elif number in FIRST_STAGES_THREAT:
            # A new player has only the starting unit and the starter staffs:
            # the first stages ramp up while the first upgrades are bought.
            stage["threatScale"] = FIRST_STAGES_THREAT[number]
        stage["missions"] = missions_for(number, mode, boss)
        stage["mood"] = "Night" if boss else MOODS[(number + region) % 3]
        stage["mode"] = mode
        if mode == "Escort":
            stage["timeLimit"] = 170
            stage["cartHp"] = 2000 + 100 * number
            stage["cartSpeed"] = 20
        elif mode == "Destiny":
            stage["destinyUnits"] = owned_units(number)
            stage["destinySpells"] = [s for s, start in SPELL_FROM.items() if start <= number]
        elif mode == "Graveyard":
            stage["graveyardLanes"] = 3 if region < 2 else (4 if region < 5 else 5)
            stage["graveyardLaneLength"] = 1400
            stage["graveyardPoints"] = 10 + 2 * region
        name = "stage_%03d" % number
        write("stages", name, stage)
        names.append(name)
    write("config", "StageCatalog", {"stages": names, "unlockAllForTesting": False})


def config_files():
    # The defaults are the tuned battle settings; the file lists them so that
    # retuning never needs a code change.
    write("config", "BattleConfig", {
        "stageLength": 2400, "heroHp": 2000, "heroMoveSpeed": 90, "auraRadius": 250, "spellCooldown": 0.5,
        "soulStart": 50, "soulMax": 200, "soulPerSecond": 3, "manaStart": 50, "manaMax": 100, "manaPerSecond": 2,
        "enemyBaseHpStage1": 5000, "enemyBaseHpGrowth": 0.15, "threatPerSecondFirst": 2.5, "threatPerSecondLast": 8,
        "specialWaveBaseHpRatio": 0.5, "specialWaveSeconds": 30, "hellWaveInterval": 30, "hellWaveSize": 8,
        "auraAttackBonus": 0.1, "auraMoveSpeedBonus": 0.1, "auraSkillChanceBonus": 0, "auraDamageReduction": 0,
        "staffPowerPerEnhancement": 0.07, "cartStopSeconds": 1, "cartGoalDistance": 150, "destinyCardInterval": 2.5,
        "destinyMaxCards": 5, "destinyStartCards": 2, "destinySpellShare": 0.3, "graveyardRallyMana": 90,
        "stunSeconds": 1, "knockbackDistance": 60, "bossCrowdControlScale": 0.5})

    staffs = []
    for s in SPELLS:
        price, sold = SPELL_PRICE.get(s["id"], (s.get("price", 0), s.get("sold", True)))
        staffs.append({"spell": s["id"], "shopPrice": price, "soldInShop": sold})
    armor = []
    for (aid, effect, base, per, price, ko, en, kod, end) in ARMOR:
        armor.append({"id": aid, "effect": effect, "baseValue": base, "perEnhancement": per, "shopPrice": price,
                      "soldInShop": True})
        text("armor.%s.name" % aid, ko, en)
        text("armor.%s.desc" % aid, kod, end)
    write("config", "Items", {
        "staffs": staffs, "armor": armor, "starterStaffs": STARTER_STAFFS, "inventorySize": 100, "staffSlots": 3,
        "armorSlots": 2, "extraArmorSlotGems": 1000, "sellRatio": SELL_RATIO, "maxEnhancement": 50,
        "enhancementCapBase": 5, "enhancementCapPerBoss": 5, "shopMaxEnhancement": 9, "normalDropChance": 0.02,
        "specialDropChance": 0.05, "baseDropChance": 0.5, "bossDropChance": 1, "soldierDropCap": 0.1,
        "armorShare": 0.55, "dropEnhancementSpread": DROP_ENHANCEMENT_SPREAD,
        "bossDropEnhancementBonus": BOSS_DROP_ENHANCEMENT_BONUS})

    skills = []
    for (sid, effect, max_level, per, aura, ko, en, kod, end) in SKILLS:
        skills.append({"id": sid, "effect": effect, "maxLevel": max_level, "perLevel": per, "aura": aura})
        text("skill.%s.name" % sid, ko, en)
        text("skill.%s.desc" % sid, kod, end)
    write("config", "HeroSkills", {"offerCount": 3, "rerollGemCost": 5, "resetGemCost": 1000, "skills": skills})

    write("config", "ProgressionConfig", {
        "killGoldPerHp": 0.01, "clearGoldPerStage": 500, "killExpPerHp": 0.05, "clearExpBonus": 0.5,
        "expCurveBase": EXP_CURVE_BASE, "expCurveDivisor": EXP_CURVE_DIVISOR, "maxHeroLevel": 999, "replayRewardRatio": 0.5,
        "bossFirstClearGems": 20, "threeStarGems": 3})

    write("config", "Goals", {
        "attendance": [{"gold": 1000, "gems": 0}, {"gold": 2000, "gems": 0}, {"gold": 0, "gems": 10},
                       {"gold": 4000, "gems": 0}, {"gold": 5000, "gems": 0}, {"gold": 0, "gems": 20},
                       {"gold": 10000, "gems": 50}],
        "daily": [
            {"id": "win_battles", "stat": "Victories", "target": 3, "reward": {"gold": 1500, "gems": 0},
             "icon": "icon_goal_victories"},
            {"id": "defeat_enemies", "stat": "EnemiesDefeated", "target": 100, "reward": {"gold": 1500, "gems": 0},
             "icon": "icon_goal_enemies"},
            {"id": "upgrade_units", "stat": "UnitUpgrades", "target": 2, "reward": {"gold": 0, "gems": 5},
             "icon": "icon_goal_upgrades"},
            {"id": "draw_lottery", "stat": "GachaDraws", "target": 1, "reward": {"gold": 2000, "gems": 0},
             "icon": "icon_goal_gacha"},
            {"id": "enhance_items", "stat": "ItemEnhancements", "target": 1, "reward": {"gold": 0, "gems": 5},
             "icon": "icon_goal_enhance"}],
        "dailyChest": {"gold": 3000, "gems": 15},
        "achievements": [
            {"id": "victories", "stat": "Victories", "icon": "icon_goal_victories",
             "targets": [10, 50, 150, 400], "rewards": [{"gold": 2000, "gems": 5}, {"gold": 8000, "gems": 10},
                                                       {"gold": 20000, "gems": 20}, {"gold": 50000, "gems": 40}]},
            {"id": "enemies_defeated", "stat": "EnemiesDefeated", "icon": "icon_goal_enemies",
             "targets": [200, 1000, 5000, 20000], "rewards": [{"gold": 2000, "gems": 5}, {"gold": 8000, "gems": 10},
                                                             {"gold": 20000, "gems": 20}, {"gold": 50000, "gems": 40}]},
            {"id": "unit_upgrades", "stat": "UnitUpgrades", "icon": "icon_goal_upgrades",
             "targets": [10, 40, 100], "rewards": [{"gold": 3000, "gems": 5}, {"gold": 10000, "gems": 15},
                                                   {"gold": 30000, "gems": 30}]},
            {"id": "gacha_draws", "stat": "GachaDraws", "icon": "icon_goal_gacha",
             "targets": [10, 50, 200], "rewards": [{"gold": 0, "gems": 10}, {"gold": 0, "gems": 30},
                                                   {"gold": 0, "gems": 80}]},
            {"id": "highest_stage", "stat": "HighestStage", "icon": "icon_goal_stage",
             "targets": [24, 48, 72, 96, 120], "rewards": [{"gold": 10000, "gems": 20}, {"gold": 30000, "gems": 30},
                                                           {"gold": 60000, "gems": 40}, {"gold": 100000, "gems": 50},
                                                           {"gold": 200000, "gems": 100}]},
            {"id": "bosses_defeated", "stat": "BossesDefeated", "icon": "icon_goal_bosses",
             "targets": [1, 3, 5, 10], "rewards": [{"gold": 5000, "gems": 10}, {"gold": 15000, "gems": 20},
                                                   {"gold": 40000, "gems": 30}, {"gold": 100000, "gems": 100}]}]})

    write("config", "Shop", {
        "gachaOneGems": 30, "gachaTenGems": 300,
        "gemPacks": [
            {"id": "gems_small", "gems": 100, "priceKrw": 1200, "priceUsd": 0.99},
            {"id": "gems_medium", "gems": 550, "priceKrw": 5900, "priceUsd": 4.99},
            {"id": "gems_large", "gems": 1200, "priceKrw": 12000, "priceUsd": 9.99},
            {"id": "gems_huge", "gems": 2600, "priceKrw": 25000, "priceUsd": 19.99},
            {"id": "gems_giant", "gems": 7000, "priceKrw": 59000, "priceUsd": 49.99}],
        "noAdsPriceKrw": 5900, "noAdsPriceUsd": 4.99,
        "goldPacks": [{"gems": 30, "clearGoldMultiple": 1}, {"gems": 90, "clearGoldMultiple": 3.5},
                      {"gems": 270, "clearGoldMultiple": 12}]})

    enemies = []
    # Kingdom soldiers in the order they join the campaign, each boss at its stage.
    joined = [(s["intro"], 0, s["id"]) for s in SOLDIERS] + \
             [((i + 1) * REGION, 1, b["id"]) for i, b in enumerate(BOSSES)]
    enemies = [e for _, _, e in sorted(joined)]
    write("config", "MenuCatalog", {"goals": "Goals", "items": "Items", "units": [u["id"] for u in UNITS],
                                    "enemies": enemies})



def text_files():
    text("resource.soul.name", "영혼", "Soul")
    text("resource.mana.name", "마나", "Mana")
    for lang in ("ko", "en"):
        outputs[os.path.join("localization", "Game.%s.json" % lang)] = as_json(dict(sorted(texts[lang].items())))


def check_tables():
    """The rules the tables above rely on, stated: a KeyError deep in a stage
    would not say which table to mend."""
    problems = []
    ids = [u["id"] for u in UNITS]
    for uid in ids:
        if uid not in UNIT_OWNED_FROM:
            problems.append("unit %s has no UNIT_OWNED_FROM entry: give the stage from which the campaign "
                            "expects it to be owned" % uid)
    for uid in UNIT_OWNED_FROM:
        if uid not in ids:
            problems.append("UNIT_OWNED_FROM names %s, which is no unit of UNITS" % uid)
    for a, b in zip(UNITS, UNITS[1:]):
        if b["unlockGold"] < a["unlockGold"]:
            problems.append("UNITS must be in unlock order: %s (unlockGold %d) comes after %s (%d)"
                            % (b["id"], b["unlockGold"], a["id"], a["unlockGold"]))
        elif b["id"] in UNIT_OWNED_FROM and a["id"] in UNIT_OWNED_FROM and \
                UNIT_OWNED_FROM[b["id"]] < UNIT_OWNED_FROM[a["id"]]:
            problems.append("UNIT_OWNED_FROM must rise with the unlock order: %s is owned from stage %d, "
                            "before %s (stage %d)" % (b["id"], UNIT_OWNED_FROM[b["id"]], a["id"],
                                                      UNIT_OWNED_FROM[a["id"]]))
    if UNITS and UNIT_OWNED_FROM.get(UNITS[0]["id"]) != 1:
        problems.append("the first unit, %s, must be owned from stage 1: every stage's missions name an owned unit"
                        % UNITS[0]["id"])
    return problems


def main():
    check = sys.argv[1:] == ["--check"]
    if sys.argv[1:] and not check:
        sys.exit("usage: generate_content.py [--check]")
    problems = check_tables()
    if problems:
        sys.exit("\n".join("generate_content.py: " + p for p in problems))
    unit_files()
    enemy_files()
    spell_files()
    stage_files()
    config_files()
    text_files()

    if check:
        differ = [rel for rel, content in sorted(outputs.items()) if read(rel) != content]
        stray = stray_files()
        for rel in differ:
            print("content/%s is not what generate_content.py writes" % rel, file=sys.stderr)
        for rel in stray:
            print("content/%s is no file generate_content.py writes" % rel, file=sys.stderr)
        if differ or stray:
            print("edit tools/content_gen/generate_content.py, not the JSON, then run it and commit what it writes",
                  file=sys.stderr)
            sys.exit(1)
        print("content matches generate_content.py (%d files)" % len(outputs))
        return
    for rel in stray_files():
        os.remove(os.path.join(ROOT, rel))
    for rel, content in outputs.items():
        if read(rel) == content:
            continue  # untouched, so the build's caches keep it
        path = os.path.join(ROOT, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(content)


if __name__ == "__main__":
    main()
