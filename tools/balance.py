#!/usr/bin/env python3
"""Moneyhall balance: writes every world's static data tables.

    python3 tools/balance.py            write the tables under data/
    python3 tools/balance.py --check    write nothing; fail when data/ differs
    python3 tools/balance.py --report   print the estimated play of each world
    python3 tools/balance.py --objects  print the upgrade objects of each room

Everything that sets the balance sits in the CONSTANTS section below: the
world multipliers, the price curves, the payback curve from which incomes
follow, the staff wages, the research tree, the base stats. The rest of the
file only turns those numbers into table rows.

How the numbers hang together
-----------------------------
* Prices. Object k of a room (in the room's object order), instance i, level
  L costs  room_base * OBJECT_STEP**k * INSTANCE_STEP**i * LEVEL_GROWTH**(L-1)
  times the world multiplier. Row "level L" of an upgrade table is the
  purchase that leaves level L (a never-bought object is at level 1).
* Incomes. A purchase of price P in a money room adds  P / payback(P)  money
  per real second, spread over the room's nominal event rate (customers,
  loads, files, box-nights, trips or cycles per second): the value column is
  that amount per event. payback() grows slowly with the price, so early
  purchases return in seconds and late ones in tens of minutes; this is what
  makes a world take hours and not days.
* Slot objects (counters, forklifts, desks, cabins...) open their staff slot
  with their first purchase: the value of level 1 is not used by the room
  (0 in the table), except in the laundry, the oil rooms, the cruise and the
  print-room monitors, whose controllers add every level's value.
* Worlds are copies of one layout at a larger scale (WORLD_MULTIPLIER), each
  adding its signature room; event worlds are small banks.

Scene objects (must match the scenes: names, ids 0..n-1, level counts)
----------------------------------------------------------------------
LAYOUTS below lists, for every world, its rooms in unlock order and, for each
room, its upgrade objects: (item, instances, purchases, role). An object with
`instances` n exists n times in the room's scene with ids 0..n-1, and has
`purchases` rows (levels 1..purchases), so it is full at level purchases+1.
Roles:
  slot        first purchase opens staff slot `id` of the room's kind; later
              purchases add income
  slot_all    first purchase opens the slot; every purchase adds income
  income      every purchase adds income (money per event)
  capacity    parking spaces added (whole numbers; added to the scene's own
              capacity)
  atk, hp     day guards' attack and hit points (plain numbers); slot_atk is
              a guard cabin (slot, then attack)
  armour      night vault armour (whole numbers)
  speed       intern walking speed points (100 points = 1 unit/s; the sum
              stays below 300 so interns never pass their 4 units/s cap);
              slot_speed is an intern cabin (slot, then speed)
  rate        VIP loan bonus rate, whole per cent
  risk        VIP loan risk adjustment (negative: safer)
  golf        risk adjustment; the boss plays golf from its 3rd level on
  box         one more safe box in use per purchase
  decor       changes nothing (looks only)
`python3 tools/balance.py --objects` prints this list per world.

What the scenes must hold besides the objects (the SCENE_* constants):
  - the parking lot starts with SCENE_PARKING spaces of its own (its capacity
    field); ParkingLot_Slot purchases add to it;
  - the vault holds BaseSafeBoxActive + 12 safe boxes (one per SlotCabin
    purchase), in the order they come into use;
  - each oil room has SCENE_OIL_PUMPS pump of its own, and every Pump (or
    OffshoreOilRig) object shows one more when first bought;
  - the cruise has SCENE_CRUISE_EMITTERS money emitters;
  - the laundry has three washing lines, three trolleys, two guards and two
    fans, matching the ids of its objects.
"""

import argparse
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(ROOT, "data")

# =============================================================================
# CONSTANTS
# =============================================================================

WORLDS = [1, 2, 3, 4, 101, 102]
EVENT_WORLDS = [101, 102]

# Every amount of a world is its world-1 figure times this.
WORLD_MULTIPLIER = {1: 1.0, 2: 1e3, 3: 1e6, 4: 1e9, 101: 10.0, 102: 10.0}

# Price curves.
LEVEL_GROWTH = 1.42   # price ratio of one level to the previous one
OBJECT_STEP = 1.55    # price ratio of a room's next object kind to the previous
INSTANCE_STEP = 2.1   # price ratio of an object's next instance (id) to the previous

# Payback, in real seconds, of a purchase costing `p` (in world-1 money, i.e.
# the price divided by the world multiplier).
PAYBACK_MIN = 15.0
PAYBACK_PRICE0 = 10.0
PAYBACK_EXPONENT = 0.40
PAYBACK_MAX = 3000.0


def payback(p_rel):
    t = PAYBACK_MIN * max(p_rel / PAYBACK_PRICE0, 1.0) ** PAYBACK_EXPONENT
    return min(t, PAYBACK_MAX)


# Nominal events per real second of each money room, averaged over a game day
# with the room well staffed; incomes are spread over these.
NOMINAL_RATE = {
    "Customers": 0.12,         # customers served
    "MoneyPrint": 0.05,        # forklift loads
    "FileAssessment": 0.02,    # good files
    "ObjectEvaluation": 0.012, # good objects
    "Vault": 0.05,             # box-nights
    "MoneyLaundry": 0.06,      # trolley trips
    "OilRig": 0.2,             # pump cycles
    "OilComplex": 0.2,
    "Cruise": 0.2,             # money emitter cycles
}

# Room base price and unlock price, in world-1 money, per room kind; 0 unlock
# means the room has no paid lock.
ROOM_PRICES = {
    "Customers": (10, 0),
    "ParkingLot": (40, 0),
    "MoneyPrint": (250, 1_000),
    "NightSecurity": (400, 0),
    "DaySecurity": (1_200, 3_000),
    "VIPLoan": (4_000, 10_000),
    "FileAssessment": (15_000, 40_000),
    "Intern": (20_000, 0),
    "ObjectEvaluation": (80_000, 250_000),
    "Vault": (500_000, 1_500_000),
    "MoneyLaundry": (3e6, 8e6),
    "OilRig": (2e7, 5e7),
    "OilComplex": (1.2e8, 3e8),
    "Cruise": (6e8, 1.5e9),
}
# Event worlds are cheaper banks: their room prices are scaled by this, and
# their last room (the laundry, the party venue) comes right after the vault.
EVENT_PRICE_SCALE = 0.2
EVENT_ROOM_PRICES = {"MoneyLaundry": (2e6, 5e6), "Cruise": (2e6, 5e6)}

# The first income of a freshly opened money room pays its unlock (or, for
# rooms without a lock, its first object) back in this many paybacks.
BASE_INCOME_PAYBACKS = 1.5

# The world's target: this share of everything the world sells.
TARGET_SHARE = 0.55

# Staff: hire price = this times the price of the slot's first purchase;
# daily wage = this share of the hire price.
HIRE_PRICE_FACTOR = 1.5
WAGE_SHARE = 0.08
# Staff hired free by the room model when their room opens (first washer,
# first trolley, first oil engineers, the captain) still draw wages.

# Scene figures the model assumes (they are scene data, not table data).
SCENE_PARKING = 3        # parking spaces of the lot before its upgrades
SCENE_OIL_PUMPS = 1      # pumps of an oil room before its pump objects
SCENE_CRUISE_EMITTERS = 3
SCENE_SAFE_BOXES = 8     # equals BaseSafeBoxActive

# Non-money values.
CAPACITY_STEPS = [1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3]   # parking, per purchase
ARMOUR_PER_LEVEL = {"VaultGate": 4, "Laser": 4, "Camera": 2}  # first purchase; +1 every 2 levels
ATTACK_PER_LEVEL = 4      # guns; cabins add half
HP_PER_LEVEL = 25
SPEED_POINTS_TOTAL = 280  # intern speed points over all intern purchases
VIP_RATE_STEPS = [1, 1, 2, 2, 3, 3, 4, 4]
VIP_RISK_PER_LEVEL = -0.5

# Base stats shared by every world (plain numbers).
COMMON_BASE_STATS = {
    "BaseRobberStrength": 1,
    "BaseSecurityNight_HealthVault": 5000,
    "BaseSecurityNight_ArmorVault": 5,
    # The intruder's start and growth are per bank (BANK_HOSTILES below).
    "BaseThiefStrength": None,
    "ThiefStrengthIncrease": None,
    "MaxThiefStrength": 400,
    "BaseRateSpecialItem": 30,
    "BaseRateSuccessObject": 55,
    "BaseRateSuccessFile": 60,
    "BaseTimeCustomerTrans": 5,
    "BaseTimeProcessFile": 4,
    "BaseTimeProcessObject": 5,
    "BaseTimeForkLiftInVault": 5,
    "BaseTimeCustomerCanWait": 4,
    "RateOfflineMoneyOnday": 0.15,
    "RateRewardMoneyOnday": 1.5,
    "BaseSafeBoxActive": SCENE_SAFE_BOXES,
    "BaseTimeOilPump": 10,
    "Robber_MaxLevel": 50,
    # The robbers' start and growth are per bank (BANK_HOSTILES below).
    "Robber_BaseAtk": None,
    "Robber_BaseHp": None,
    "Robber_IncreaseAtk": None,
    "Robber_IncreaseHp": None,
    "DaySecurity_BaseHp": 100,
    "DaySecurity_BaseAtk": 10,
    "BaseTimeCruiseCollectMoney": 12,
}
# Later banks' intruders may grow further: this stat grows by this share per
# world after the first.
SECURITY_GROWTH_PER_WORLD = 0.25
SECURITY_GROWING = ["MaxThiefStrength"]

# The robbers and the night intruder, per bank (0: the event banks): (robber attack at level 0, attack added a level, intruder strength on
# the first night, strength added by each night the vault holds). A robber's
# hit points are ROBBER_HP_PER_ATK times his attack, at every level.
#
# Both only grow: a robbery won adds a robber level, a night held adds
# strength, and nothing takes them back. So once the robbers beat fully
# equipped guards, or the intruder breaks a fully armoured vault, every later
# one does too; the numbers choose how many wins come first in each bank.
#
# The robbery: the same count of robbers as guards (four, with the security
# manager) fight fully equipped guards (about 250-275 attack and 2700-3000
# hit points each), and the player's taps make the guards strike up to 1.5
# times as hard. The robbers win once ROBBER_HP_PER_ATK x attack^2 passes
# about 1.5 x a guard's attack x hit points, that is near an attack of
# 310-350. Each bank's level steps straddle that band: a level-attack
# below 305 loses, one above 355 wins, whatever the guards' card bonuses.
# Banks 2 and 3 are short stays (three robberies or so), bank 4 the long
# last one (nine in a month), so the first loss comes at level 2 in bank 2,
# level 1 in bank 3 and level 6 in bank 4 (bank 1 has one robbery after the
# tutorial: the robbers lose it).
#
# The night: the break-in starts near 01:45 and the vault of 5000 with its
# bought armour (about 180) takes at least 15 % of the intruder's strength a
# minute until 04:30, which breaks it from a strength of about 200 (sooner
# with less armour). The first break comes on the fourth night in bank 1, the
# third in bank 2, the second in bank 3 and the seventh in bank 4.
ROBBER_HP_PER_ATK = 10
BANK_HOSTILES = {
    0: (80, 40, 90, 40),
    1: (80, 40, 100, 40),
    2: (240, 60, 140, 40),
    3: (280, 80, 180, 40),
    4: (65, 48, 90, 20),
}
STARTING_MONEY = 50  # world-1 money

# Research: (column, name, value per level %, max level, base cost, cost
# increase, base time min, time increase min). Columns 0-6 are the light
# tree, column 7 holds the diamond items (their cost is in diamonds).
BANK_RESEARCH = [
    (0, "Increase_Income_Office", 5, 20, 5, 4, 2, 4),
    (0, "Increase_Customers_Serving_Speed", 3, 10, 8, 5, 5, 6),
    (0, "Increase_CustommerSpeed", 3, 10, 10, 5, 5, 6),
    (0, "Increase_NumberCustomers", 5, 10, 12, 6, 10, 8),
    (1, "Increase_Income_MoneyPrint", 5, 20, 8, 4, 5, 5),
    (1, "Increase_Speed_MoneyPrint", 5, 10, 10, 5, 10, 6),
    (1, "Increase_Truck_Speed", 4, 10, 12, 6, 10, 8),
    (2, "Increase_Income_Security", 5, 10, 10, 5, 10, 6),
    (2, "Increase_Income_VipLoan", 2, 10, 12, 6, 15, 8),
    (2, "Decrease_LoanTime", 3, 10, 15, 6, 15, 10),
    (3, "Increase_Income_FileAssessment", 5, 20, 12, 5, 10, 6),
    (3, "Increase_Income_ObjectEvaluation", 5, 20, 15, 5, 10, 6),
    (3, "Increase_Customers_Special_Rate", 3, 10, 15, 6, 15, 8),
    (3, "Increase_EmployeesSpeed", 3, 10, 18, 6, 15, 10),
    (4, "Increase_Income_SafeKeeping", 5, 20, 15, 6, 15, 8),
    (4, "Increase_Income_MoneyLaundry", 5, 20, 20, 6, 15, 8),
    (5, "Increase_Income_Resource_Exploitation", 5, 20, 25, 7, 20, 10),
    (5, "Increase_Income_Entertainment", 5, 20, 30, 8, 20, 10),
    (6, "Increase_MoneyAds", 10, 10, 10, 5, 10, 8),
    (6, "Increase_Offline_Time_Limit", 10, 10, 15, 6, 15, 10),
    (7, "Increase_GlobalIncome", 2, 25, 50, 25, 0, 0),
    (7, "NightTime_Speedup", 10, 10, 80, 40, 0, 0),
    (7, "Decrease_PriceTech", 2, 10, 60, 30, 0, 0),
    (7, "Decrease_PriceUpgrade", 2, 10, 80, 40, 0, 0),
    (7, "Decrease_PriceUnLock", 3, 10, 60, 30, 0, 0),
    (7, "Tech_ComingSoon", 0, 0, 0, 0, 0, 0),
]
BANK_RESEARCH_SLOTS = 28
EVENT_RESEARCH_SLOTS = 10
# Event trees are bought with event light and apply at once (no times). Only
# room bonuses: a global bonus never passes the room rule inside an event.
EVENT_RESEARCH = {
    101: [
        (0, "Increase_Income_Tree", 10, 10, 2, 2),
        (0, "Decrease_Cost_Tree", 3, 10, 3, 2),
        (1, "Increase_Income_Office", 10, 10, 2, 2),
        (1, "Increase_Customers_Serving_Speed", 5, 10, 3, 2),
        (1, "Increase_NumberCustomers", 5, 10, 3, 3),
        (2, "Increase_Income_MoneyPrint", 10, 10, 3, 2),
        (2, "Increase_Income_FileAssessment", 10, 10, 4, 3),
        (2, "Increase_Income_ObjectEvaluation", 10, 10, 4, 3),
        (3, "Increase_Income_MoneyLaundry", 10, 10, 5, 3),
        (3, "Increase_EmployeesSpeed", 5, 10, 5, 3),
    ],
    102: [
        (0, "Increase_Income_Tree", 10, 10, 2, 2),
        (0, "Decrease_Cost_Tree", 3, 10, 3, 2),
        (1, "Increase_Income_Office", 10, 10, 2, 2),
        (1, "Increase_Customers_Serving_Speed", 5, 10, 3, 2),
        (1, "Increase_NumberCustomers", 5, 10, 3, 3),
        (2, "Increase_Income_MoneyPrint", 10, 10, 3, 2),
        (2, "Increase_Income_FileAssessment", 10, 10, 4, 3),
        (2, "Increase_Income_ObjectEvaluation", 10, 10, 4, 3),
        (3, "Increase_Income_Entertainment", 10, 10, 5, 3),
        (3, "Increase_EmployeesSpeed", 5, 10, 5, 3),
    ],
}

# Linear quests per world (the compiled constants) and per event folder.
QUEST_COUNT = {1: 85, 2: 94, 3: 123, 4: 134, 101: 135, 102: 135}
# Rewards of linear quests: light for most, diamonds every DIAMOND_EVERY-th,
# chest keys on the manager quests.
DIAMOND_EVERY = 10
DIAMOND_REWARD = 10
LIGHT_REWARD_MIN, LIGHT_REWARD_MAX = 5, 40
TARGET_REWARD_DIAMONDS = 100
# Chest quests: cards to draw.
OPEN_CV_TARGETS = [1, 3, 5, 10]
# Manager quests: card ids and ranks (cards 1 to 33 exist).
MANAGER_QUESTS = [(1, 2), (2, 2), (3, 2), (1, 3), (4, 2), (5, 2), (2, 3), (6, 2)]
# Event quests on the gift machine: level targets, rolls, tree stages.
EVENT_TREE_LEVELS = [5, 10, 20, 30, 50, 75, 100, 150, 200, 250, 300, 400, 500, 600, 700, 800, 900]
EVENT_GIFT_ROLLS = [3, 5, 10, 15, 20, 30, 40, 50, 75, 100, 150, 200]
EVENT_TREE_STAGES = [2, 3, 4, 5, 6, 7, 8, 9, 10]

# =============================================================================
# LAYOUTS: rooms in unlock order, their objects (item, instances, purchases, role)
# =============================================================================

CUSTOMERS = ("Customers", [
    ("TheCounter", 4, 15, "slot"),
    ("Sofa", 2, 8, "income"),
    ("ATM", 2, 8, "income"),
    ("Decor", 3, 8, "income"),
    ("Cabin", 1, 15, "income"),
])
PARKING = ("ParkingLot", [("Slot", 1, 12, "capacity")])
MONEY_PRINT = ("MoneyPrint", [
    ("FolkLift", 3, 15, "slot"),
    ("MachineMonitor", 2, 10, "slot_all"),
    ("Gears", 1, 12, "income"),
    ("PaperRoll", 1, 12, "income"),
    ("Machine", 1, 15, "income"),
])
NIGHT_SECURITY = ("NightSecurity", [
    ("VaultGate", 1, 10, "armour"),
    ("Laser", 1, 10, "armour"),
    ("Camera", 2, 8, "armour"),
])
DAY_SECURITY = ("DaySecurity", [
    ("Cabin", 3, 10, "slot_atk"),
    ("Guns", 1, 12, "atk"),
    ("DonutBox", 1, 8, "hp"),
    ("Monitor", 1, 8, "hp"),
    ("Decor", 1, 8, "hp"),
    ("Camera", 2, 8, "hp"),
])
VIP_LOAN = ("VIPLoan", [
    ("Chair", 1, 8, "rate"),
    ("Carpet", 1, 8, "rate"),
    ("ArtStuff", 2, 6, "rate"),
    ("BookShelf", 1, 8, "risk"),
    ("MiniGoft", 1, 8, "golf"),
    ("Sofa", 1, 6, "decor"),
])
FILE_ASSESSMENT = ("FileAssessment", [
    ("OfficeDesk", 3, 15, "slot"),
    ("Cabin", 1, 12, "income"),
    ("Photocopier", 1, 12, "income"),
    ("Shredder", 1, 12, "income"),
    ("Decor", 2, 10, "income"),
])
INTERN = ("Intern", [
    ("Cabin", 3, 10, "slot_speed"),
    ("CoffeMachine", 1, 10, "speed"),
    ("Board", 1, 10, "speed"),
    ("Decor", 2, 8, "speed"),
])
OBJECT_EVALUATION = ("ObjectEvaluation", [
    ("LabDesk", 3, 15, "slot"),
    ("Microscope", 1, 12, "income"),
    ("BookCase", 1, 12, "income"),
    ("CounterSink", 1, 12, "income"),
    ("Fridge", 1, 12, "income"),
    ("Decor", 2, 10, "income"),
])
VAULT = ("Vault", [
    ("SlotCabin", 1, 12, "box"),
    ("Camera", 1, 12, "income"),
    ("Door", 1, 15, "income"),
    ("MetalArmor", 1, 15, "income"),
])
LAUNDRY = ("MoneyLaundry", [
    ("WashingMachine", 3, 12, "slot_all"),
    ("Trolley", 3, 12, "slot_all"),
    ("Cabin", 2, 10, "slot_all"),
    ("Conveyor", 1, 12, "income"),
    ("Bleach", 1, 12, "income"),
    ("IndustrialFan", 2, 10, "income"),
    ("Camera", 1, 10, "income"),
    ("Decor", 1, 10, "income"),
])


def onshore(kind):
    return (kind, [
        ("Pump", 3, 12, "income"),
        ("Silos", 1, 12, "income"),
        ("Tank", 2, 10, "income"),
        ("Pipe", 1, 10, "income"),
        ("Desk", 1, 10, "income"),
        ("AirConditioner", 1, 10, "income"),
        ("Deco", 1, 10, "income"),
        ("Camera", 1, 10, "income"),
        ("Cabin", 2, 10, "slot_all"),
    ])


def offshore(kind):
    # The offshore rig shows five looks (levels 1 to 5): four purchases.
    return (kind, [
        ("OffshoreOilRig", 2, 4, "income"),
        ("OffshoreTank", 2, 10, "income"),
        ("OffshoreCrane", 1, 10, "income"),
        ("OffshoreSupportBuilding", 1, 10, "income"),
        ("OffshoreCommunicationBuilding", 1, 10, "income"),
        ("OffshoreFlareBoom", 1, 10, "income"),
        ("Cabin", 2, 10, "slot_all"),
    ])


CRUISE = ("Cruise", [
    ("Pool", 1, 12, "income"),
    ("FerrisWheel", 1, 12, "income"),
    ("RollerCoaster", 1, 12, "income"),
    ("EmergencyBoat", 2, 10, "income"),
    ("Rooms", 3, 10, "income"),
    ("EnginePower", 1, 12, "income"),
    ("Deco", 2, 10, "income"),
    ("Cabin", 3, 10, "slot_all"),
])
# The party venue of the Heaven event scene (the cruise controller in its
# Heaven mode): benches open two chair places per purchase, food tables one
# food place.
HEAVEN_PARTY = ("Cruise", [
    ("Band", 1, 10, "income"),
    ("DiscoFloor", 1, 10, "income"),
    ("Bench", 3, 8, "income"),
    ("Fountain", 1, 10, "income"),
    ("FoodTable", 3, 8, "income"),
    ("PartyDeco", 2, 8, "income"),
    ("Cabin", 2, 8, "slot_all"),
])

BANK_CORE = [CUSTOMERS, PARKING, MONEY_PRINT, NIGHT_SECURITY, DAY_SECURITY, VIP_LOAN,
             FILE_ASSESSMENT, INTERN, OBJECT_EVALUATION, VAULT]
EVENT_CORE = [CUSTOMERS, PARKING, MONEY_PRINT, DAY_SECURITY, FILE_ASSESSMENT, INTERN,
              OBJECT_EVALUATION]

LAYOUTS = {
    1: BANK_CORE,
    2: BANK_CORE + [LAUNDRY],
    3: BANK_CORE + [LAUNDRY, onshore("OilRig"), onshore("OilComplex")],
    4: BANK_CORE + [LAUNDRY, offshore("OilRig"), offshore("OilComplex"), CRUISE],
    101: EVENT_CORE + [VAULT, LAUNDRY],
    102: EVENT_CORE + [HEAVEN_PARTY],
}

# Staff kind of each room's slot objects: (room, item) -> Employees_Type.
SLOT_STAFF = {
    ("Customers", "TheCounter"): "Customers_Officer",
    ("MoneyPrint", "FolkLift"): "MoneyPrint_Drive",
    ("MoneyPrint", "MachineMonitor"): "MoneyPrint_Engineer",
    ("DaySecurity", "Cabin"): "Security_Security",
    ("FileAssessment", "OfficeDesk"): "FileAssessment_Assessor",
    ("Intern", "Cabin"): "Intern_Intern",
    ("ObjectEvaluation", "LabDesk"): "ObjectEvaluation_Assessor",
    ("MoneyLaundry", "WashingMachine"): "MoneyLaundry_Washer",
    ("MoneyLaundry", "Trolley"): "MoneyLaundry_Drive",
    ("MoneyLaundry", "Cabin"): "MoneyLaundry_Guard",
    ("OilRig", "Cabin"): "OilRig_Engineer",
    ("OilComplex", "Cabin"): "OilComplex_Engineer",
    ("Cruise", "Cabin"): "Cruise_Sailor",
}
# Staff slots opened by the room itself, not by a slot object.
ROOM_STAFF = {
    "ParkingLot": [("ParkingLot_Staff", 0)],
    "VIPLoan": [("VIPLoan_Secretary", 0), ("VIPLoan_Security", 0)],
}
CAPTAIN = ("Cruise_Captain", 0)  # opened by cruise cabin 0 (not in the Heaven venue)

MONEY_ROOMS = set(NOMINAL_RATE)
UNLOCK_STAT = {
    "MoneyPrint": "CostUnlockMoneyPrint", "DaySecurity": "CostUnlockDaySecurity",
    "VIPLoan": "CostUnlockVipLoan", "Vault": "CostUnlockVault",
    "FileAssessment": "CostUnlockFileAsssessment", "ObjectEvaluation": "CostUnlockObjectEvaluation",
    "MoneyLaundry": "CostUnlockMoneyLaundry", "OilRig": "CostUnlockOilRig",
    "OilComplex": "CostUnlockOilComplex", "Cruise": "CostUnlockCruise",
}
INCOME_STAT = {
    "Customers": "BaseIncome_Customer", "MoneyPrint": "BaseIncome_PrintMoney",
    "FileAssessment": "BaseIncome_FileAssessment", "ObjectEvaluation": "BaseIncome_ObjectEvaluation",
    "Vault": "BaseIncome_Vault", "MoneyLaundry": "BaseIncome_MoneyLaundry",
    "OilRig": "BaseIncome_OilRig", "Cruise": "BaseIncome_Cruise",
}
# Rooms that take a quest to unlock (they have a lock sign).
LOCKED_ROOMS = set(UNLOCK_STAT) | {"Intern"}
# Rooms that open only after another: the night security with the print room,
# the intern room once the file assessment room is open.
OPENS_AFTER = {"NightSecurity": "MoneyPrint", "Intern": "FileAssessment"}


def opening_price(w, kind):
    """What the player has paid for rooms by the time `kind` can open."""
    _, unlock = room_prices(w, kind)
    after = OPENS_AFTER.get(kind)
    if after and any(k == after for k, _ in LAYOUTS[w]):
        unlock = max(unlock, opening_price(w, after))
    return unlock

# =============================================================================
# Number text
# =============================================================================

UNITS = ["", "K", "M", "B", "T", "aa", "bb", "cc", "dd", "ee", "ff", "gg", "hh", "jj", "kk",
         "ll", "mm", "nn", "oo", "pp", "qq", "rr", "ss", "tt", "ww", "xx", "yy", "zz"]


def sig3(x):
    """x rounded to three significant digits."""
    if x == 0:
        return 0.0
    digits = 3 - int(math.floor(math.log10(abs(x)))) - 1
    return round(x, digits)


def plain(x):
    """A number cell without unit: whole numbers without a point."""
    if float(x).is_integer():
        return str(int(x))
    return ("%.4f" % x).rstrip("0").rstrip(".")


def big(x):
    """A money cell: three significant digits with the unit letters ("1.25K")."""
    if x <= 0:
        return "0"
    unit = 0
    m = float(x)
    while m >= 1000 and unit < len(UNITS) - 1:
        m /= 1000.0
        unit += 1
    m = sig3(m)
    if m >= 1000 and unit < len(UNITS) - 1:
        m = sig3(m / 1000.0)
        unit += 1
    return plain(m) + UNITS[unit]


def parse_big(text):
    for unit in range(len(UNITS) - 1, 0, -1):
        if text.endswith(UNITS[unit]):
            return float(text[: -len(UNITS[unit])]) * 1000.0 ** unit
    return float(text)

# =============================================================================
# Tables
# =============================================================================


def world_mult(w):
    return WORLD_MULTIPLIER[w]


def room_prices(w, kind):
    base, unlock = ROOM_PRICES[kind]
    if w in EVENT_WORLDS:
        base, unlock = EVENT_ROOM_PRICES.get(kind, (base, unlock))
        base, unlock = base * EVENT_PRICE_SCALE, unlock * EVENT_PRICE_SCALE
    return base, unlock


class Obj:
    """One upgrade object instance and its rows."""

    def __init__(self, room, item, ident, role, prices, values):
        self.room, self.item, self.id, self.role = room, item, ident, role
        self.prices, self.values = prices, values  # index L-1 = purchase leaving level L


def build_objects(w):
    """Every object instance of world w, with prices and values per purchase."""
    m = world_mult(w)
    objects = []
    for kind, items in LAYOUTS[w]:
        base, _ = room_prices(w, kind)
        speed_levels = sum(n * (lv - 1 if role == "slot_speed" else lv)
                           for _, n, lv, role in items if role in ("speed", "slot_speed"))
        for k, (item, count, levels, role) in enumerate(items):
            for i in range(count):
                prices, values = [], []
                for level in range(1, levels + 1):
                    p = base * OBJECT_STEP ** k * INSTANCE_STEP ** i * LEVEL_GROWTH ** (level - 1)
                    price = parse_big(big(p * m))
                    prices.append(price)
                    values.append(value_of(kind, item, role, level, price / m, m, speed_levels))
                objects.append(Obj(kind, item, i, role, prices, values))
    return objects


def value_of(kind, item, role, level, price_rel, m, speed_levels):
    """The value cell of one purchase (money already scaled by m)."""
    if role in ("slot", "slot_atk", "slot_speed") and level == 1:
        return 0
    if role in ("slot", "slot_all", "income"):
        per_second = price_rel / payback(price_rel)
        return parse_big(big(per_second / NOMINAL_RATE[kind] * m))
    if role == "capacity":
        return CAPACITY_STEPS[min(level - 1, len(CAPACITY_STEPS) - 1)]
    if role == "armour":
        return ARMOUR_PER_LEVEL[item] + (level - 1) // 2
    if role == "atk":
        return ATTACK_PER_LEVEL + level - 1
    if role == "slot_atk":
        return (ATTACK_PER_LEVEL + level - 1) // 2
    if role == "hp":
        return HP_PER_LEVEL * (1 + (level - 1) // 2)
    if role in ("speed", "slot_speed"):
        return round(SPEED_POINTS_TOTAL / speed_levels, 1)
    if role == "rate":
        return VIP_RATE_STEPS[min(level - 1, len(VIP_RATE_STEPS) - 1)]
    if role in ("risk", "golf"):
        return VIP_RISK_PER_LEVEL
    if role == "box":
        return 1
    return 0


def staff_rows(w, objects):
    """(kind, id, wage, hire) per staff slot, in room order."""
    rows = []
    heaven = w == 102
    for kind, _ in LAYOUTS[w]:
        for staff, ident in ROOM_STAFF.get(kind, []):
            first = first_price(objects, kind)
            hire = parse_big(big(first * HIRE_PRICE_FACTOR))
            rows.append((staff, ident, parse_big(big(hire * WAGE_SHARE)), hire))
        for o in objects:
            if o.room != kind or (kind, o.item) not in SLOT_STAFF:
                continue
            hire = parse_big(big(o.prices[0] * HIRE_PRICE_FACTOR))
            rows.append((SLOT_STAFF[(kind, o.item)], o.id, parse_big(big(hire * WAGE_SHARE)), hire))
        if kind == "Cruise" and not heaven:
            cabin = next(o for o in objects if o.room == "Cruise" and o.item == "Cabin")
            hire = parse_big(big(cabin.prices[0] * HIRE_PRICE_FACTOR * 2))
            rows.append((CAPTAIN[0], CAPTAIN[1], parse_big(big(hire * WAGE_SHARE)), hire))
    return rows


def first_price(objects, kind):
    return min(o.prices[0] for o in objects if o.room == kind)


def base_stats(w, objects):
    m = world_mult(w)
    stats = {}
    total = 0.0
    for o in objects:
        total += sum(o.prices)
    kinds = [k for k, _ in LAYOUTS[w]]
    for kind in kinds:
        _, unlock = room_prices(w, kind)
        if kind in UNLOCK_STAT:
            stats[UNLOCK_STAT[kind]] = big(unlock * m)
            total += unlock * m
    stats["BaseTargetMoney"] = big(total * TARGET_SHARE)
    stats["BaseStartingMoney"] = big(STARTING_MONEY * m)
    for kind in kinds:
        if kind not in INCOME_STAT:
            continue
        _, unlock = room_prices(w, kind)
        anchor = unlock if unlock > 0 else first_price(objects, kind) / m
        income = anchor / (BASE_INCOME_PAYBACKS * payback(anchor)) / NOMINAL_RATE[kind]
        stat = INCOME_STAT[kind]
        if stat in stats:  # both oil rooms share one base: the cheaper room's
            continue
        stats[stat] = big(income * m)
    step = max(0, (1 if w in EVENT_WORLDS else w) - 1)
    robber_atk, robber_step, thief, thief_step = BANK_HOSTILES[0 if w in EVENT_WORLDS else w]
    hostiles = {"BaseThiefStrength": thief, "ThiefStrengthIncrease": thief_step,
                "Robber_BaseAtk": robber_atk, "Robber_BaseHp": robber_atk * ROBBER_HP_PER_ATK,
                "Robber_IncreaseAtk": robber_step,
                "Robber_IncreaseHp": robber_step * ROBBER_HP_PER_ATK}
    for name, value in COMMON_BASE_STATS.items():
        value = hostiles.get(name, value)
        if name in SECURITY_GROWING:
            value = round(value * (1 + SECURITY_GROWTH_PER_WORLD * step))
        if w in EVENT_WORLDS and name == "BaseSecurityNight_ArmorVault":
            value = 40  # event banks have no night security room to raise it
        stats[name] = plain(value)
    return stats


def research_rows(w):
    if w is None:
        return [(c, i, n, v, mx, cost, inc, t, ti) for i, (c, n, v, mx, cost, inc, t, ti)
                in enumerate(BANK_RESEARCH)]
    return [(c, i, n, v, mx, cost, inc, 0, 0) for i, (c, n, v, mx, cost, inc)
            in enumerate(EVENT_RESEARCH[w])]


def quest_rows(w, objects, stats):
    """The linear quests of world w, in play order: (type, room, item, id, target, reward)."""
    m = world_mult(w)
    candidates = []  # (stage price, order, row)
    order = 0
    for kind, _ in LAYOUTS[w]:
        if kind in LOCKED_ROOMS:
            anchor = max(opening_price(w, kind) * m, first_price(objects, kind))
            candidates.append((anchor, order, ("UNLOCK", kind, "", 0, 1)))
            order += 1
    for o in objects:
        # Targets at about a third, two thirds and all of the object's levels;
        # a room's quests come after the quest that opens it.
        n = len(o.prices)
        opens = max(opening_price(w, o.room) * m, first_price(objects, o.room)) * 1.01
        targets = sorted({1, max(1, n // 3), max(1, (2 * n) // 3), n})
        for t in targets:
            stage = max(sum(o.prices[:t]), opens if o.room in LOCKED_ROOMS or o.room in OPENS_AFTER else 0)
            candidates.append((stage, order, ("UPGRADE", o.room, o.item, o.id, t)))
            order += 1
    candidates.sort()
    count = QUEST_COUNT[w]
    if w in EVENT_WORLDS:
        series = [[("UPGRADE_TREE", "", "", 0, t) for t in EVENT_TREE_LEVELS],
                  [("OPEN_GIFT", "", "", 0, t) for t in EVENT_GIFT_ROLLS],
                  [("ELVOVE_TREE", "", "", 0, t) for t in EVENT_TREE_STAGES]]
    else:
        series = [[("OPEN_CV", "", "", 0, t) for t in OPEN_CV_TARGETS],
                  [("UPGRADE_MANAGER", "", "", card, rank) for card, rank in MANAGER_QUESTS]]
    # The series interleave by how far along each one is, so every kind of
    # quest keeps coming back through the world.
    special = [q for _, _, q in sorted((i / len(s), k, q) for k, s in enumerate(series)
                                       for i, q in enumerate(s))]
    # Row 0 builds the first counter (the tutorial's first step); the last row
    # is the world's target; the rest are spread evenly over the candidates,
    # every UNLOCK kept.
    first = ("UPGRADE", "Customers", "TheCounter", 0, 1)
    body = count - 2 - len(special)
    unlocks = [c for c in candidates if c[2][0] == "UNLOCK"]
    others = [c for c in candidates if c[2][0] != "UNLOCK" and c[2] != first]
    keep = body - len(unlocks)
    picked = [others[round(i * (len(others) - 1) / max(1, keep - 1))] for i in range(keep)]
    chosen = sorted(unlocks + picked)
    rows = [first] + [c[2] for c in chosen]
    # Special quests spread through the list.
    for j, s in enumerate(special):
        pos = 1 + round((j + 1) * (len(rows) - 1) / (len(special) + 1))
        rows.insert(pos, s)
    rows.append(("COMPLETE_TARGET", "", "", 0, 1))
    assert len(rows) == count, (w, len(rows), count)
    out = []
    for index, (qtype, room, item, ident, target) in enumerate(rows):
        share = index / max(1, count - 1)
        if qtype == "COMPLETE_TARGET":
            reward, amount = "Reward_Diamond", TARGET_REWARD_DIAMONDS
        elif qtype in ("OPEN_CV", "UPGRADE_MANAGER"):
            reward, amount = ("Reward_CV_Pro", 1) if target >= 5 else ("Reward_CV_Normal", 1)
        elif index % DIAMOND_EVERY == DIAMOND_EVERY - 1:
            reward, amount = "Reward_Diamond", DIAMOND_REWARD
        elif w in EVENT_WORLDS:
            reward, amount = "Reward_IE_Token", 5
        else:
            reward = "Reward_Light"
            amount = round(LIGHT_REWARD_MIN + (LIGHT_REWARD_MAX - LIGHT_REWARD_MIN) * share)
        out.append((index + 1, qtype, room, item, ident, target, amount, reward))
    return out

# =============================================================================
# Estimated play: a greedy player, to check the pacing
# =============================================================================


class Play:
    """A rough model of a world's income: rates from the staff and objects
    bought, day lengths from the rooms open. Not the game; a yardstick."""

    def __init__(self, w, objects, staff, stats):
        self.w, self.objects, self.stats = w, objects, stats
        self.level = {id(o): 0 for o in objects}  # purchases made
        self.open_rooms = set()
        self.hired = set()
        self.staff = {(k, i): (wage, hire) for k, i, wage, hire in staff}
        self.base = {k: parse_big(stats[s]) for k, s in INCOME_STAT.items() if s in stats}
        self.base["OilComplex"] = self.base.get("OilRig", 0)

    def slots_open(self, kind):
        return [(k, i) for (k, i) in self.staff if self.slot_open(k, i)]

    def slot_open(self, staff_kind, ident):
        for (room, item), k in SLOT_STAFF.items():
            if k == staff_kind:
                for o in self.objects:
                    if o.room == room and o.item == item and o.id == ident:
                        return room in self.open_rooms and self.level[id(o)] >= 1
        for room, slots in ROOM_STAFF.items():
            if (staff_kind, ident) in slots:
                return room in self.open_rooms
        if (staff_kind, ident) == CAPTAIN:
            return "Cruise" in self.open_rooms
        return False

    def count(self, staff_kind):
        return sum(1 for k, _ in self.hired if k == staff_kind)

    def earn(self, kind):
        total = self.base.get(kind, 0)
        for o in self.objects:
            if o.room == kind:
                n = self.level[id(o)]
                total += sum(o.values[:n]) if o.role in ("slot_all", "income") else \
                    sum(o.values[1:n]) if o.role == "slot" else 0
        return total

    def bought(self, kind, item):
        return sum(1 for o in self.objects if o.room == kind and o.item == item and self.level[id(o)] > 0)

    def income(self):
        o = self.open_rooms
        day = 288.0 if "MoneyLaundry" in o else 215.0 if "MoneyPrint" in o else 172.0
        work = 143.0 / day
        tellers = self.count("Customers_Officer") + 0.5 * self.bought("Customers", "ATM")
        parking = SCENE_PARKING + sum(sum(x.values[:self.level[id(x)]]) for x in self.objects
                                      if x.role == "capacity") + self.count("ParkingLot_Staff")
        arrival = (tellers + 1) / ((tellers + 1) * 1.5 + 5)
        served = min(arrival, tellers / 8.0, parking / 12.0) if tellers > 0 else 0.0
        total = served * work * self.earn("Customers")
        if "MoneyPrint" in o:
            total += min(self.count("MoneyPrint_Drive"), 3) / 25.0 * 186.0 / day * self.earn("MoneyPrint")
        interns = self.count("Intern_Intern") > 0 and "Intern" in o
        both = "FileAssessment" in o and "ObjectEvaluation" in o
        items = served * 0.30 * work if interns else 0.0
        if "FileAssessment" in o:
            cap = self.count("FileAssessment_Assessor") / 10.0 * work
            total += min(items * (0.65 if both else 1.0), cap) * 0.6 * self.earn("FileAssessment")
        good_objects = 0.0
        if "ObjectEvaluation" in o:
            cap = self.count("ObjectEvaluation_Assessor") / 11.0 * work
            handled = min(items * (0.35 if both else 1.0), cap)
            good_objects = handled * 0.55
            total += good_objects * self.earn("ObjectEvaluation")
        if "Vault" in o:
            boxes = SCENE_SAFE_BOXES + self.bought_levels("Vault", "SlotCabin")
            in_use = min(boxes, good_objects * day * 3)
            total += in_use * self.earn("Vault") / day
        if "MoneyLaundry" in o and self.count("MoneyLaundry_Washer") > 0:
            total += min(self.count("MoneyLaundry_Drive"), 3) / 20.0 * 138.0 / day * self.earn("MoneyLaundry")
        for kind in ("OilRig", "OilComplex"):
            if kind in o:
                pumps = SCENE_OIL_PUMPS + self.bought(kind, "Pump") + self.bought(kind, "OffshoreOilRig")
                total += pumps / 10.0 * self.earn(kind)
        if "Cruise" in o:
            total += SCENE_CRUISE_EMITTERS / 12.0 * self.earn("Cruise")
        if "VIPLoan" in o:
            total *= 1.3
        return total

    def bought_levels(self, kind, item):
        return sum(self.level[id(o)] for o in self.objects if o.room == kind and o.item == item)

    def wages(self):
        day = 288.0 if "MoneyLaundry" in self.open_rooms else 215.0
        return sum(self.staff[s][0] for s in self.hired) / day

    def actions(self):
        """(price, gain per second, apply) for every possible next step."""
        now = self.income()
        out = []
        for kind, _ in LAYOUTS[self.w]:
            if kind in self.open_rooms:
                continue
            _, unlock = room_prices(self.w, kind)
            price = unlock * world_mult(self.w)
            out.append((price, None, ("open", kind)))
            break  # rooms open in order
        for o in self.objects:
            n = self.level[id(o)]
            if o.room in self.open_rooms and n < len(o.prices):
                out.append((o.prices[n], None, ("buy", o)))
        for s in self.staff:
            if s not in self.hired and self.slot_open(*s):
                out.append((self.staff[s][1], None, ("hire", s)))
        scored = []
        for price, _, act in out:
            self.apply(act)
            gain = self.income() - now
            self.undo(act)
            scored.append((price, gain, act))
        return scored

    def apply(self, act):
        if act[0] == "open":
            self.open_rooms.add(act[1])
        elif act[0] == "buy":
            self.level[id(act[1])] += 1
        else:
            self.hired.add(act[1])

    def undo(self, act):
        if act[0] == "open":
            self.open_rooms.discard(act[1])
        elif act[0] == "buy":
            self.level[id(act[1])] -= 1
        else:
            self.hired.discard(act[1])

    def run(self):
        """Plays until the target; returns (seconds, first-upgrade second, log)."""
        target = parse_big(self.stats["BaseTargetMoney"])
        money = parse_big(self.stats["BaseStartingMoney"])
        lifetime, t, first_upgrade = 0.0, 0.0, None
        self.open_rooms = {k for k, _ in LAYOUTS[self.w] if k not in LOCKED_ROOMS}
        self.open_rooms.discard("NightSecurity")
        log = []
        while lifetime < target and t < 48 * 3600:
            acts = self.actions()
            if not acts:
                break
            # Best return per price; a step that earns nothing is taken only
            # when it is cheap next to the income (opening rooms, staff).
            rate = max(self.income(), 1e-9)
            def score(a):
                price, gain, _ = a
                return (gain + 1e-12) / price if gain > 0 else (rate * 0.02) / max(price, 1e-9) / 50
            price, gain, act = max(acts, key=score)
            net = self.income() - self.wages()
            if money < price:
                if net <= 0:
                    break
                dt = (price - money) / net
                t += dt
                money += net * dt
                lifetime += self.income() * dt
            money -= price
            self.apply(act)
            if act == ("open", "MoneyPrint"):
                self.open_rooms.add("NightSecurity")
            if first_upgrade is None and act[0] == "buy" and self.level[id(act[1])] >= 2:
                first_upgrade = t
            log.append((t, act, self.income()))
        return t, first_upgrade, log

# =============================================================================
# Output
# =============================================================================


def csv_text(header, rows):
    lines = [",".join(header)] + [",".join(str(c) for c in r) for r in rows]
    return "\n".join(lines) + "\n"


def world_files(w):
    objects = build_objects(w)
    stats = base_stats(w, objects)
    files = {}
    folder = "World_%d" % w
    staff = staff_rows(w, objects)
    files[folder + "/InfoEmployees.csv"] = csv_text(
        ["Type", "Id", "WageCost", "HireCost", "Note"],
        [(k, i, big(wage), big(hire), "") for k, i, wage, hire in staff])
    for kind, _ in LAYOUTS[w]:
        rows = []
        for o in objects:
            if o.room != kind:
                continue
            for level, (price, value) in enumerate(zip(o.prices, o.values), start=1):
                cell = big(value) if o.role in ("slot", "slot_all", "income") else plain(value)
                rows.append((o.item, o.id, level, cell, big(price), o.role, ""))
        files[folder + "/%s.csv" % kind] = csv_text(
            ["Item", "ID", "Level", "Value", "Cost", "Role", "Note"], rows)
    files[folder + "/ListBaseStats.csv"] = csv_text(["Name", "Value"], list(stats.items()))
    quests = quest_rows(w, objects, stats)
    files[folder + "/LinearQuest.csv"] = csv_text(
        ["Number", "Type", "Room", "Item", "Index", "Target", "Reward", "Note", "RewardType"],
        [(n, t, r, i, ident, target, amount, "", reward)
         for n, t, r, i, ident, target, amount, reward in quests])
    if w in EVENT_WORLDS:
        files[folder + "/Technology.csv"] = research_csv(research_rows(w))
    return files, objects, staff, stats


def research_csv(rows):
    return csv_text(["Column", "Id", "Name", "ValuePerLevel", "MaxLevel", "BaseCost",
                     "CostIncrease", "BaseTime", "TimeIncrease", "Note"],
                    [(c, i, n, plain(v), mx, plain(cost), plain(inc), plain(t), plain(ti), "")
                     for c, i, n, v, mx, cost, inc, t, ti in rows])


# The incidents (data/Incidents.csv, read by events/IncidentRules).
# The robbery's fight runs FIGHT_STEPS steps a second; each step a side loses
# the other's attack x rate, rate = t x scale with t the shorter side's
# hit points over the other's attack, held within [FIGHT_MIN_T, FIGHT_MAX_T].
# So a fight between even sides, unhelped, lasts FIGHT_SECONDS_EVEN seconds;
# ten quick taps make the guards strike 1.5 times as hard, which ends a fight
# the guards would win in two thirds of the time and turns one they would
# lose by up to a third.
FIGHT_STEPS = 60
FIGHT_SECONDS_EVEN = 6
INCIDENTS = [
    ("FightStepsPerSecond", FIGHT_STEPS),
    ("FightRateScale", "%.8f" % (1.0 / (FIGHT_STEPS * FIGHT_SECONDS_EVEN))),
    ("FightMinT", 1),
    ("FightMaxT", 1000),
    ("TapWeight", 0.05),
    ("TapMaxCount", 10),
    ("TapIdleSeconds", 1),
    ("TutorialTapShare", 0.2),
    ("WinShareMin", 0.2),
    ("WinShareMax", 0.3),
    ("WinFloorThousands", 1),
    ("IntruderMinShare", 0.15),
    ("IntruderEndMinute", 270),
]


def incidents_csv():
    return csv_text(["Name", "Value"],
                    [(n, v if isinstance(v, str) else plain(v)) for n, v in INCIDENTS])


def all_files():
    files = {"Technology.csv": research_csv(research_rows(None)),
             "Incidents.csv": incidents_csv()}
    for w in WORLDS:
        files.update(world_files(w)[0])
    return files


def fmt_time(s):
    return "%dh%02dm" % (s // 3600, (s % 3600) // 60) if s >= 60 else "%ds" % s


def report():
    for w in WORLDS:
        files, objects, staff, stats = world_files(w)
        rows = sum(len(o.prices) for o in objects)
        t, first, log = Play(w, objects, staff, stats).run()
        print("World_%d: %d upgrade rows, %d staff, target %s, start %s" %
              (w, rows, len(staff), stats["BaseTargetMoney"], stats["BaseStartingMoney"]))
        print("  first upgrade after %s; target after %s (%d purchases)" %
              (fmt_time(first or 0), fmt_time(t), len(log)))
        for kind, _ in LAYOUTS[w]:
            opened = next((x[0] for x in log if x[1] == ("open", kind)), None)
            if opened is not None and kind in LOCKED_ROOMS:
                print("    %-16s opened at %s" % (kind, fmt_time(opened)))


def objects_report():
    for w in WORLDS:
        print("World_%d" % w)
        for kind, items in LAYOUTS[w]:
            print("  %s" % kind)
            for item, count, levels, role in items:
                ids = "id 0" if count == 1 else "ids 0-%d" % (count - 1)
                print("    %-32s %-8s %2d purchases  %s" % (item, ids, levels, role))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--check", action="store_true")
    ap.add_argument("--report", action="store_true")
    ap.add_argument("--objects", action="store_true")
    args = ap.parse_args()
    if args.report:
        report()
        return 0
    if args.objects:
        objects_report()
        return 0
    files = all_files()
    stale = []
    for rel, text in sorted(files.items()):
        path = os.path.join(DATA, rel)
        old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if old == text:
            continue
        stale.append(rel)
        if not args.check:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8", newline="\n") as f:
                f.write(text)
    if args.check:
        for rel in stale:
            print("out of date: data/" + rel)
        return 1 if stale else 0
    print("%d tables written, %d changed" % (len(files), len(stale)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
