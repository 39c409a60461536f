#!/usr/bin/env python3
"""Moneyhall English texts: writes data/Translated/EN/LocalizationText.txt.

    python3 tools/texts_en.py           write the file
    python3 tools/texts_en.py --check   fail when the file is out of date

One line per text: id, a comma, the text. A comma inside a text is written
"<,>" and a line break "<br>"; this script does both, so the copy below is
plain text. Placeholders ({0}, {1}, ...) are filled by the code that asks for
the text; "(s)" in the chest quest becomes "s" or nothing.

The other languages have their own files beside this one, translated from it;
tools/missing_translations.py lists the ids a language still lacks. A language
without a file shows these texts (with its own font).
"""

import argparse
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "data", "Translated", "EN", "LocalizationText.txt")

# ---- upgrade objects: (title, build-up text or None, upgrade text) ----------
ITEMS = {
    "MoneyPrint_FolkLift": ("Forklift", "Buy a forklift to carry printed money to the vault.",
                            "A faster forklift carries bigger loads."),
    "MoneyPrint_Gears": ("Gears", "Fit the press with gears.", "Sharper gears print more per load."),
    "MoneyPrint_PaperRoll": ("Paper Roll", "Load a roll of banknote paper.",
                             "Thicker rolls, more notes per load."),
    "MoneyPrint_Machine": ("Printing Press", "Set up the printing press.",
                           "A better press makes every load worth more."),
    "MoneyPrint_MachineMonitor": ("Press Monitor", "Install a monitor and hire a technician to watch the press.",
                                  "Sharper monitoring keeps the press running hot."),
    "NightSecurity_VaultGate": ("Vault Gate", "Put a gate in front of the vault.",
                                "A heavier gate slows down night intruders."),
    "NightSecurity_Laser": ("Laser Grid", "Install a laser grid.", "More beams, less room for intruders."),
    "NightSecurity_Camera": ("Night Camera", "Mount a night camera.", "Clearer footage, tougher vault."),
    "DaySecurity_Guns": ("Guns", "Arm your guards.", "Better guns hit robbers harder."),
    "DaySecurity_Cabin": ("Guard Post", "Build a guard post to hire a guard.",
                          "A better post makes its guard hit harder."),
    "DaySecurity_DonutBox": ("Donut Box", "Keep a box of donuts for the guards.",
                             "Happy guards take more hits."),
    "DaySecurity_Monitor": ("Security Monitor", "Install a security monitor.",
                            "Guards see trouble coming and hold out longer."),
    "DaySecurity_Decor": ("Security Decor", "Decorate the security room.", "A calmer room, tougher guards."),
    "DaySecurity_Camera": ("Security Camera", "Mount a security camera.", "Better cameras, tougher guards."),
    "Customers_TheCounter": ("Counter", "Build a counter to open a teller's desk.",
                             "A better counter earns more from every customer."),
    "Customers_Sofa": ("Sofa", "Place a sofa where customers can wait.",
                       "Comfier sofas, happier customers, more money."),
    "Customers_Decor": ("Decor", "Brighten up the hall.", "A nicer hall earns more from every customer."),
    "Customers_ATM": ("ATM", "Install a cash machine.", "A faster ATM earns more per customer."),
    "Customers_Cabin": ("Teller Booth", "Build a teller booth.", "A finer booth earns more from every customer."),
    "VIPLoan_Chair": ("Office Chair", "Furnish the office with a chair and open the office staff.",
                      "A grander chair wins better loan terms."),
    "VIPLoan_Carpet": ("Carpet", "Lay a carpet for the VIP guests.", "A richer carpet wins better loan terms."),
    "VIPLoan_ArtStuff": ("Artwork", "Hang a piece of art.", "Finer art wins better loan terms."),
    "VIPLoan_BookShelf": ("Bookshelf", "Put up a bookshelf of contracts.", "Better contracts, safer loans."),
    "VIPLoan_Sofa": ("Guest Sofa", "Place a sofa for the guests.", "A more elegant sofa for the guests."),
    "VIPLoan_MiniGoft": ("Mini Golf", "Build a putting green for the boss.",
                         "A longer course relaxes the boss and makes loans safer."),
    "Intern_Cabin": ("Intern Desk", "Set up a desk to hire an intern.", "A better desk makes its intern quicker."),
    "Intern_CoffeMachine": ("Coffee Machine", "Bring in a coffee machine.", "Stronger coffee, faster interns."),
    "Intern_Board": ("Task Board", "Hang a task board.", "A clearer board, faster interns."),
    "Intern_Default": ("Intern Supplies", None, "Better supplies, faster interns."),
    "Intern_Decor": ("Intern Decor", "Decorate the intern room.", "A livelier room, faster interns."),
    "ObjectEvaluation_LabDesk": ("Lab Desk", "Set up a lab desk to hire an appraiser.",
                                 "A better desk earns more from every object."),
    "ObjectEvaluation_Default": ("Lab Supplies", None, "Better supplies earn more from every object."),
    "ObjectEvaluation_Microscope": ("Microscope", "Bring in a microscope.",
                                    "A stronger lens earns more from every object."),
    "ObjectEvaluation_BookCase": ("Reference Books", "Stock a case of reference books.",
                                  "Rarer books earn more from every object."),
    "ObjectEvaluation_CounterSink": ("Cleaning Sink", "Install a sink for cleaning objects.",
                                     "Cleaner objects fetch more money."),
    "ObjectEvaluation_Decor": ("Lab Decor", "Decorate the lab.", "A smarter lab earns more from every object."),
    "ObjectEvaluation_Fridge": ("Sample Fridge", "Install a fridge for delicate items.",
                                "A colder fridge earns more from every object."),
    "FileAssessment_OfficeDesk": ("Office Desk", "Set up a desk to hire a loan officer.",
                                  "A better desk earns more from every file."),
    "FileAssessment_Default": ("Office Supplies", None, "Better supplies earn more from every file."),
    "FileAssessment_Cabin": ("File Cabinet", "Put up a file cabinet.", "More drawers earn more from every file."),
    "FileAssessment_Photocopier": ("Photocopier", "Bring in a photocopier.",
                                   "Faster copies earn more from every file."),
    "FileAssessment_Shredder": ("Shredder", "Install a shredder.", "A sharper shredder earns more from every file."),
    "FileAssessment_Decor": ("Office Decor", "Decorate the office.", "A tidier office earns more from every file."),
    "Vault_SlotCabin": ("Safe Boxes", "Add a row of safe boxes.", "One more safe box to rent out."),
    "Vault_Camera": ("Vault Camera", "Mount a camera in the vault.", "Watched boxes rent for more."),
    "Vault_Door": ("Vault Door", "Fit a vault door.", "A heavier door, higher rents."),
    "Vault_MetalArmor": ("Vault Armour", "Line the vault with steel.", "Thicker steel, higher rents."),
    "ParkingLot_Slot": ("Parking Spaces", "Paint more parking spaces.", "More spaces, more customers."),
    "MoneyLaundry_Trolley": ("Trolley", "Buy a trolley to carry clean money.", "A faster trolley carries more."),
    "MoneyLaundry_Conveyor": ("Conveyor Belt", "Build a conveyor belt.", "A faster belt, more clean money."),
    "MoneyLaundry_WashingMachine": ("Washing Machine", "Install a washing machine and hire a washer.",
                                    "A bigger drum washes more money."),
    "MoneyLaundry_Bleach": ("Bleach", "Stock up on bleach.", "Stronger bleach, cleaner money."),
    "MoneyLaundry_IndustrialFan": ("Industrial Fan", "Install an industrial fan.", "Faster drying, more money."),
    "MoneyLaundry_Camera": ("Laundry Camera", "Mount a camera over the laundry.", "Fewer losses, more money."),
    "MoneyLaundry_Decor": ("Laundry Decor", "Decorate the laundry.", "A cleaner laundry earns more."),
    "MoneyLaundry_Cabin": ("Guard Booth", "Build a guard booth to hire a laundry guard.",
                           "A better booth keeps the money safer."),
}
OIL_ITEMS = {
    "Pump": ("Oil Pump", "Drill a new pump.", "A stronger pump brings up more oil."),
    "Silos": ("Silo", "Build a silo.", "A bigger silo stores more oil."),
    "Tank": ("Oil Tank", "Put up an oil tank.", "A larger tank holds more oil."),
    "Deco": ("Site Decor", "Tidy up the site.", "A smarter site earns more."),
    "Pipe": ("Pipeline", "Lay a pipeline.", "Wider pipes move more oil."),
    "Desk": ("Control Desk", "Set up a control desk.", "Better controls earn more."),
    "AirConditioner": ("Air Conditioner", "Cool the site down.", "Cool workers pump more oil."),
    "Cabin": ("Engineer Cabin", "Build a cabin to hire an engineer.", "A better cabin earns more."),
    "Camera": ("Site Camera", "Mount a site camera.", "A safer site earns more."),
    "OffshoreOilRig": ("Offshore Rig", "Anchor an offshore rig.", "A bigger rig brings up more oil."),
    "OffshoreTank": ("Floating Tank", "Moor a floating tank.", "A larger tank holds more oil."),
    "OffshoreCrane": ("Deck Crane", "Mount a deck crane.", "A stronger crane loads faster."),
    "OffshoreSupportBuilding": ("Support Block", "Build a support block.", "More support, more oil."),
    "OffshoreCommunicationBuilding": ("Radio Tower", "Raise a radio tower.", "Better signals, smoother shifts."),
    "OffshoreFlareBoom": ("Flare Boom", "Fit a flare boom.", "A safer rig pumps longer."),
}
for room in ("OilRig", "OilComplex"):
    for item, texts in OIL_ITEMS.items():
        ITEMS[room + "_" + item] = texts
ITEMS.update({
    "Cruise_Pool": ("Pool", "Build a pool on deck.", "A bigger pool pleases more passengers."),
    "Cruise_FerrisWheel": ("Ferris Wheel", "Put up a Ferris wheel.", "A taller wheel pleases more passengers."),
    "Cruise_RollerCoaster": ("Roller Coaster", "Build a roller coaster.", "Wilder rides, more money."),
    "Cruise_EmergencyBoat": ("Lifeboat", "Hang a lifeboat.", "Safer trips, more passengers."),
    "Cruise_Rooms": ("Cabins", "Fit out passenger cabins.", "Grander cabins earn more."),
    "Cruise_EnginePower": ("Engine", "Install the engine.", "A stronger engine, more trips."),
    "Cruise_Deco": ("Deck Decor", "Decorate the deck.", "A prettier deck earns more."),
    "Cruise_Cabin": ("Crew Cabin", "Build a crew cabin to hire a sailor.", "A better cabin earns more."),
    "Cruise_Band": ("Band Stage", "Book a band.", "A louder band draws more guests."),
    "Cruise_DiscoFloor": ("Dance Floor", "Lay a dance floor.", "A brighter floor draws more guests."),
    "Cruise_Bench": ("Bench", "Set out a bench for two.", "Comfier benches draw more guests."),
    "Cruise_Fountain": ("Fountain", "Build a fountain.", "A grander fountain draws more guests."),
    "Cruise_FoodTable": ("Buffet Table", "Set up a buffet table.", "A richer buffet draws more guests."),
    "Cruise_PartyDeco": ("Party Decor", "Hang party decorations.", "Brighter decorations draw more guests."),
})

ROOMS = {
    "MoneyPrint": "Money Printing", "DaySecurity": "Security", "Customers": "Teller Counters",
    "VIPLoan": "VIP Loan Office", "NightSecurity": "Night Security", "Intern": "Intern Room",
    "Vault": "Vault", "FileAssessment": "File Assessment", "ObjectEvaluation": "Object Evaluation",
    "ParkingLot": "Parking Lot", "MoneyLaundry": "Money Laundry",
}
# The oil rooms and the cruise are named per world.
WORLD_ROOMS = {
    "OilRig": {1: "Oil Rig", 2: "Oil Rig", 3: "Oil Field", 4: "Offshore Rig", 101: "Oil Rig",
               102: "Oil Rig"},
    "OilComplex": {1: "Oil Complex", 2: "Oil Complex", 3: "Refinery", 4: "Offshore Complex",
                   101: "Oil Complex", 102: "Oil Complex"},
    "Cruise": {1: "Cruise Ship", 2: "Cruise Ship", 3: "Cruise Ship", 4: "Cruise Ship",
               101: "Winter Party", 102: "Garden Party"},
}

RESEARCH = {
    "Default": ("Research", "No bonus yet."),
    "Increase_Income_Office": ("Counter Income", "Tellers earn more from every customer."),
    "Increase_Income_MoneyPrint": ("Printing Income", "Every forklift load is worth more."),
    "Increase_Income_VipLoan": ("Loan Interest", "VIP loans pay out more."),
    "Increase_Income_SafeKeeping": ("Safe-Box Rent", "Safe boxes rent for more."),
    "Increase_CustommerSpeed": ("Customer Pace", "Customers walk faster."),
    "Increase_EmployeesSpeed": ("Staff Pace", "Staff walk faster."),
    "Decrease_LoanTime": ("Quick Loans", "VIP loans finish sooner."),
    "Increase_NumberCustomers": ("Car Pooling", "Cars bring more customers."),
    "Increase_MoneyAds": ("Sponsor Deals", "Free-money ads pay more."),
    "Increase_Customers_Serving_Speed": ("Fast Service", "Tellers serve customers faster."),
    "Increase_Truck_Speed": ("Forklift Engines", "Forklifts drive faster."),
    "Increase_Offline_Time_Limit": ("Night Manager", "Earn more while you are away."),
    "Increase_Speed_MoneyPrint": ("Press Speed", "The press prints faster."),
    "Increase_Income_FileAssessment": ("File Fees", "Every good file earns more."),
    "Increase_Income_ObjectEvaluation": ("Appraisal Fees", "Every object earns more."),
    "Increase_Customers_Special_Rate": ("Valuables", "Customers leave more files and objects."),
    "Increase_GlobalIncome": ("Bank Prestige", "Every room earns more."),
    "NightTime_Speedup": ("Short Nights", "Nights pass faster."),
    "Decrease_PriceTech": ("Research Grants", "Research costs less light."),
    "Decrease_PriceUpgrade": ("Bulk Buying", "Upgrades cost less."),
    "Decrease_PriceUnLock": ("Builder Deals", "Rooms cost less to open."),
    "Increase_Income_MoneyLaundry": ("Laundry Income", "Every trolley load is worth more."),
    "Increase_Income_Resource_Exploitation": ("Oil Income", "Every pump cycle earns more."),
    "Tech_ComingSoon": ("Coming Soon", "New research is on its way."),
    "Increase_Income_Entertainment": ("Entertainment Income", "Every show earns more."),
    "Increase_Income_Tree": ("Golden Harvest", "The tree earns more every day."),
    "Decrease_Cost_Tree": ("Green Thumb", "Growing the tree costs less."),
    "Increase_Income_Security": ("Bounty Hunters", "Beating robbers pays more."),
}

STAFF = {
    "Employee_Driver": "Driver", "Employee_Technician": "Technician", "Employee_Teller": "Teller",
    "Employee_Intern": "Intern", "Employee_Secratary": "Secretary",
    "Employee_LoanOfficer": "File Assessor",  # the file assessment room's staff
    "Employee_Appraiser": "Appraiser", "Employee_Security": "Security Guard",
    "Employee_Parking_Attendant": "Parking Attendant", "Employee_Washer": "Washer",
    "Employee_Guard": "Guard", "Employee_Engineer": "Engineer", "Employee_Sailor": "Sailor",
    "Employee_Cruise_Captain": "Captain",
}

QUESTS = {
    "Quest_Upgrade_Item": "Upgrade {1} {2} in the {0} to level {3}",
    "Quest_Unlock": "Open the {0}",
    "Quest_Action_OpenCV": "Recruit {0} manager(s)",
    "Quest_Action_CompleteTarget": "Reach this bank's target",
    "Quest_Upgrade_Tree": "Grow the Christmas tree to level {0}",
    "Quest_OpenGift": "Open {0} gift boxes",
    "Quest_Elvove_Tree": "Grow the Christmas tree to stage {0}",
    "Quest_Heaven Bank_Upgrade_Tree": "Grow the apple tree to level {0}",
    "Quest_Heaven Bank_OpenGift": "Pick {0} apples",
    "Quest_Heaven Bank_Elvove_Tree": "Grow the apple tree to stage {0}",
    "Quest_Upgrade_Manager": "Raise {0} to rank {1}",
    "Quest_Action_Serve": "Serve {0} customers",
    "Quest_Object_EarnMoneyFrom": "Earn {0} from the {1}",
    "Quest_Action_DefeatRobbers": "Defeat {0} robberies",
    "Quest_Random_ChaseAwayThief": "Chase away {0} night intruders",
    "Quest_Action_Loan": "Accept {0} VIP loans",
    "Quest_Action_Research": "Finish {0} researches",
}

KEY_LOCALIZE = {
    "Unlock_MoneyPrint_NotUnlocked": "Print your own money! Open the printing room to start the presses.",
    "Unlock_MoneyPrint_Unlocked": "Open the printing room and keep the presses rolling.",
    "Unlock_Security_NotUnlocked": "Robbers are on the way. Open the security room and hire guards.",
    "Unlock_Security_Unlocked": "Open the security room to keep robbers out.",
    "Unlock_VIPLoan_NotUnlocked": "Celebrities want loans! Open the VIP office to hear their offers.",
    "Unlock_VIPLoan_Unlocked": "Open the VIP office to deal with celebrity loans.",
    "Unlock_FileAssessment_NotUnlocked": "Customers leave files behind. Open this room to assess them for a fee.",
    "Unlock_ObjectEvaluation_NotUnlocked": "Customers leave valuables behind. Open this lab to appraise them.",
    "Unlock_Inter_NotUnlocked": "Open the file assessment or the object evaluation room first.",
    "Unlock_Vault_NotUnlocked": "Open the object evaluation room first.",
    "Unlock_Vault_Unlocked": "Open the vault and rent safe boxes for the best objects.",
    "Unlock_NightSecurity_NotUnlocked": "Night security opens with the printing room.",
    "Unlock_MoneyLaundry_NotUnlocked": "Dirty money comes in at night. Open the laundry to wash it.",
    "Unlock_OilRig_NotUnlocked": "Strike oil! Open the oil field and start pumping.",
    "Unlock_OilComplex_NotUnlocked": "Refine the oil for bigger profits.",
    "Unlock_OilRig4_NotUnlocked": "Drill out at sea! Open the offshore rig.",
    "Unlock_OilComplex4_NotUnlocked": "Expand out at sea with the offshore complex.",
    "Unlock_Cruise_NotUnlocked": "Set sail! Open the cruise ship.",
    "Tutorial_Day1_Opening": "Welcome, boss! This bank is yours. Let's get the money flowing.",
    "Tutorial_Day1_ProgressTracker": "This bar shows how close the bank is to its target.",
    "Tutorial_Day1_BuildUp_Counter": "Tap the teller counters and build your first counter.",
    "Tutorial_Day1_HireEmployee": "A counter needs a teller. Hire one!",
    "Tutorial_Day1_Upgrade_Counter": "Upgrade the counter: every customer pays more.",
    "Tutorial_Day1_CongratPopUp": "Well done! Customers are paying. Keep upgrading to earn more.",
    "Tutorial_Day1_Quest": "Quests give you light. Claim them when they are done.",
    "Tutorial_Day1_Tech": "Spend light on research for bonuses in every bank.",
    "Tutorial_Day2_MoneyPrint_Open": "Time to print money! Open the printing room.",
    "Tutorial_Day2_MoneyPrint_Hire": "Hire a driver: forklifts carry the money to the vault.",
    "Tutorial_Day3_Security_Unlock": "Robbers are coming! Open the security room.",
    "Tutorial_Day3_Security_Hire": "Hire a guard to fight them off.",
    "Tutorial_Day3_WinFight": "Tap fast to help your guards win!",
    "Tutorial_Day4_Loan": "A celebrity wants a loan. Accept the deal to earn interest.",
    "Tutorial_Day4_LoanBook": "Collect your loans from the loan book when they are due.",
    "Tutorial_Day5_Thief": "Thieves break into the vault at night. Upgrade night security!",
    "Tutorial_Intern_Unlock": "Interns carry files and objects to the back office. Open their room.",
    "Tutorial_Intern_Hire": "Hire an intern.",
    "Tutorial_Open_World_Bank": "Your bank reached its target! A new bank waits on the world map.",
    "WorldBank_Bank1_Name": "Main Street Bank",
    "WorldBank_Bank1_Description": "A small bank with big dreams.",
    "WorldBank_Bank2_Name": "Harbour Bank",
    "WorldBank_Bank2_Description": "Money comes in by the boatload, and not all of it is clean.",
    "WorldBank_Bank3_Name": "Desert Bank",
    "WorldBank_Bank3_Description": "There is oil under the sand.",
    "WorldBank_Bank4_Name": "Island Bank",
    "WorldBank_Bank4_Description": "Offshore money, sea views and a cruise ship.",
    "Technology_Need_To_Unlock_This_Room_First": "Open this room first.",
    "Technology_NextLevel": "Next level",
    "UI_Max": "Max",
    "UI_Max_Upgrade": "Fully upgraded",
    "UI_Btn_BuildUp": "Build up",
    "UI_Btn_Buy": "Buy",
    "UI_Btn_Upgrade": "Upgrade",
    "UI_Btn_Unlock": "Unlock",
}

UI = {
    "UI_PopUp_Lbl_Not_Unlocked": "is not open yet",
    "UI_Bank_Name_2": "Harbour Bank",
    "UI_Bank_Name_3": "Desert Bank",
    "UI_Bank_Name_4": "Island Bank",
    "UI_Bank_Name_5": "Island Bank",
    "UI_Btn_Card_Assign": "Assign",
    "UI_Btn_Card_Replace": "Replace",
    "UI_Card_AbilityToDisplay_Income": "Income",
    "UI_Card_AbilityToDisplay_CostReduced": "Upgrade cost",
    "UI_Card_AbilityToDisplay_ProductionSpeed": "Production speed",
    "UI_Card_AbilityToDisplay_MoveSpeed": "Move speed",
    "UI_Card_AbilityToDisplay_Attack": "Attack",
    "UI_Card_AbilityToDisplay_Defend": "Defence",
    "UI_Card_AbilityToSummary_CostReduced": "Upgrade cost",
    "UI_Card_AbilityToSummary_TipVIP": "Loan bonus",
    "UI_EventEndedClaim_You_Finished": "You finished",
    "UI_Label_Complete": "Complete",
    "UI_Label_Completed": "Completed",
    "UI_Label_Fail": "Failed",
    "UI_Label_For": " for {0}",
    "UI_PopUp_BuyIEToken_Countdown": "Free again in {0}",
    "UI_PopUp_CardExchange_Result": "You will get a {0} manager",
    "UI_PopUp_CardOpenInfo_BtnOpenX": "Open x{0}",
    "UI_PopUp_CardOpenInfo_Desc": "Recruit {0}, {1} and {2} managers.",
    "UI_PopUp_CardOpenInfo_GetForFree": "Free in {0}",
    "UI_PopUp_CardOpenInfo_RecruitRate": "Chances: {0}, {1}, {2}",
    "UI_PopUp_CardOpen_NewManager": "New manager!",
    "UI_PopUp_CardOpen_YouGot_x": "You got {0} pieces",
    "UI_PopUp_CardViewAssign_WorkingAt": "Working at",
    "UI_PopUp_Double_Earnings_Fullfill": "Stack up to 4 hours",
    "UI_PopUp_HumanResource_Lbl_Exchange_Description": "Trade your pieces for a {0} manager",
    "UI_PopUp_HumanResource_Lbl_Junior": "Junior",
    "UI_PopUp_HumanResource_Lbl_Senior": "Senior",
    "UI_PopUp_StarterPack_Lbl_Expert": "Expert",
    "UI_PopUp_IEMachine_Level": "Lv.",
    "UI_PopUp_IEMachine_LevelUp": "Level up",
    "UI_PopUp_IngameEvent_BtnJoin": "Join",
    "UI_PopUp_IngameEvent_EventEndIn": "Ends in {0}",
    "UI_PopUp_IngameEvent_EventStartIn": "Starts in ",
    "UI_PopUp_IngameEvent_EventStarted": "The event has started",
    "UI_PopUp_LoanBook_Btn_Del": "Delete",
    "UI_PopUp_LoanBook_Btn_Get": "Collect",
    "UI_PopUp_ManagerPack_Lbl_Value": "more managers",
    "UI_PopUp_ManagerPack_Title": "Manager Pack",
    "UI_PopUp_Negotiation_Room_Lbl_Days": "days",
    "UI_PopUp_Quest_Btn_Go": "Go",
    "UI_PopUp_RemoveAds_Late": "No, thanks",
    "UI_PopUp_SaleOff_Bonus": "{0} more",
    "UI_PopUp_Settings_Btn_SignIn": "Sign in",
    "UI_PopUp_Settings_Lbl_FBSignIn": "Sign in to keep your banks safe in the cloud.",
    "UI_PopUp_StarterPack_Lbl_End_In": "Ends in",
    "UI_PopUp_StarterPack_Lbl_Value": "more value",
    "UI_PopUp_SyncData_Info": "A saved game from day {0} with {1} income was found. Load it?",
    "UI_Popup_EventPack_Title": "Event Pack",
    "UI_Shop_Manager_Free_CV": "Free Chest",
    "UI_Shop_Manager_Normal_CV": "Epic Chest",
    "UI_Shop_Manager_Pro_CV": "Legend Chest",
    "UI_Shop_Manager_Lbl_Free": "Free",
    "UI_Shop_Manager_Lbl_Guarantee": "A {1} manager guaranteed within {0} chests",
    "UI_Shop_Manager_Lbl_OutOffStock": "Sold out",
    "UI_Shop_Package_Btn_Purchased": "Purchased",
    "UI_Shop_TimeWarp_Title": "Time Warp",
    "UI_Tab_Manager": "Managers",
    "UI_TimeWarp_HoursMoney": " hours of money",
    "UI_TimeWarp_MinutesMoney": " minutes of money",
    "TitleCardRoom_Resource": "Oil",
    "TitleCardRoom_Entertainment": "Entertainment",
}

# The room and unlock popups' fixed labels.
POPUP_LABELS = {
    "UI_PopUp_UpgradeRoom_Tab_Equipment": "Equipment",
    "UI_PopUp_UpgradeRoom_Tab_Staff": "Staff",
    "UI_PopUp_UpgradeRoom_Tab_Manager": "Manager",
    "UI_PopUp_UpgradeRoom_Empty": "Empty",
    "UI_PopUp_UpgradeRoom_Wage": "Wage a day",
    "UI_PopUp_UpgradeRoom_Hire": "Hire",
    "UI_PopUp_UpgradeRoom_Fire": "Fire",
    "UI_PopUp_UpgradeRoom_NoManager": "This room has no manager. Assign one to boost it.",
    "UI_PopUp_UpgradeRoom_NoPost": "No post to staff yet: buy one on the equipment tab.",
    "UI_Btn_Close": "Close",
}

VIP_GUESTS = [
    "A film star who wants a new mansion by the sea.",
    "A football legend opening a chain of sports shops.",
    "A pop singer planning a world tour.",
    "A tech founder with a very big idea.",
    "A chef opening a restaurant on the moon. Almost.",
    "A racing driver who needs a faster car.",
    "A fashion designer launching a new label.",
    "A magician who makes money appear. Usually.",
    "A famous painter buying a castle for a studio.",
    "A TV host building a studio of her own.",
]

CARD_ROOM_WORDS = {
    "Customers": "the teller counters", "MoneyPrint": "the printing room", "Security": "security",
    "VipLoan": "the VIP office", "Intern": "the intern room", "FileAssessment": "file assessment",
    "ObjectEvaluation": "object evaluation", "Vault": "the vault", "MoneyLaundry": "the laundry",
    "Resource": "the oil rooms", "Entertainment": "the cruise ship",
}
CARD_RARITY_WORDS = {"Rare_": "A junior manager for {}.", "Epic_": "A senior manager for {}.",
                     "Legend_": "An expert manager for {}."}

EVENTS = {
    # Event stems (IngameEventConfig.m_EventName).
    "Christmas": ("Christmas Bank", "Christmas Tree", "Candies", "Free Candies", "Bag of Candies",
                  "Sack of Candies"),
    "Heaven Bank": ("Heaven Bank", "Apple Tree", "Steaks", "Free Steaks", "Plate of Steaks",
                    "Barbecue of Steaks"),
}
EVENT_TEXTS = {
    "Event_Description": "Grow the tree, climb the leaderboard and win managers before the event ends!",
    "Event_Heaven Bank_OpenGift": "Pick",
    "Event_Chrismas_Tutorial_Welcome": "Welcome to the Christmas Bank! Run it well and the tree grows.",
    "Event_Chrismas_Tutorial_OpenGift": "Tap the tree to open gifts with your candies.",
    "Event_Chrismas_Tutorial_CardPiece": "Gifts can hold manager pieces. Collect them all!",
    "Event_Chrismas_Tutorial_Cookies": "Candies come from quests. Keep them coming!",
    "Event_Chrismas_Tutorial_Milestone": "Reach milestones for extra rewards.",
    "Event_Heaven_Tutorial_Welcome": "Welcome to Heaven Bank! Keep the garden party going.",
    "Event_Heaven_Tutorial_Beefsteak": "Steaks come from quests. Feed the party!",
    "Event_Heaven_Tutorial_Milestone": "Reach milestones for extra rewards.",
}

# Settings and profile, the name and avatar editors, the rate prompt.
SETTINGS_TEXTS = {
    "UI_PopUp_Settings_Lbl_NoSignIn": "Sign-in is not available on this computer.",
    "UI_PopUp_Settings_Lbl_SignedIn": "Signed in: your banks are kept under this account",
    "UI_PopUp_Settings_Btn_SignOut": "Sign out",
    "UI_PopUp_Settings_Btn_EditName": "Edit name",
    "UI_PopUp_Settings_Btn_Avatar": "Avatar",
    "UI_PopUp_Settings_Lbl_Managers": "Managers: {0}",
    "UI_PopUp_Settings_Lbl_BestBank": "Best bank: {0}",
    "UI_PopUp_Settings_Lbl_Language": "Language: {0}",
    "UI_PopUp_Settings_Lbl_SoundOn": "Sound on",
    "UI_PopUp_Settings_Lbl_SoundOff": "Sound off",
    "UI_PopUp_Settings_Lbl_MusicOn": "Music on",
    "UI_PopUp_Settings_Lbl_MusicOff": "Music off",
    "UI_PopUp_ChangeName_Title": "Your name",
    "UI_PopUp_ChangeName_Rules": "Letters, digits and spaces, up to 30",
    "UI_PopUp_ChangeName_Help": "Tap the field and type",
    "UI_PopUp_ChangeName_TooLong": "A name is at most 30 characters",
    "UI_PopUp_ChangeName_Forbidden": "Only letters, digits and spaces",
    "UI_PopUp_ChangeName_Accepted": "Your name is now {0}",
    "UI_PopUp_ChangeName_Refused": "That name is not allowed: you are {0}",
    "UI_PopUp_ChangeName_Empty": "No name typed: your name stays",
    "UI_PopUp_ChangeName_Cancel": "Cancel",
    "UI_PopUp_ChangeAvatar_Title": "Choose your avatar",
    "UI_PopUp_ChangeAvatar_Locked": "Locked managers are not yours yet",
    "UI_PopUp_ChangeAvatar_Chosen": "Avatar chosen",
    "UI_PopUp_RateUs_Desc": "Enjoying your bank? Tap five stars to rate the game.",
    "UI_PopUp_RateUs_Btn_Later": "Later",
}

# The event leaderboard and its end claim.
LEADERBOARD_TEXTS = {
    "UI_Leaderboard_Loading": "Loading the league...",
    "UI_Leaderboard_Local": "A local league: only you play on this device",
    "UI_Leaderboard_League": "League",
    "UI_Leaderboard_Players": "players",
    "UI_EventEndedClaim_No_Champion": "No place reward this time",
    "UI_EventEndedClaim_Claim": "Claim",
}


# The incidents' popups: the robbery's result, the night intruder's result.
INCIDENT_TEXTS = {
    "UI_PopUp_Intruder_Info": "An intruder! He is heading for the vault.",
    "UI_PopUp_Robbery_Won": "Robbery stopped!",
    "UI_PopUp_Robbery_Lost": "The robbers got away.",
    "UI_PopUp_Intruder_Held": "The vault held!",
    "UI_PopUp_Intruder_Held_Info": "The intruder left empty-handed.",
    "UI_PopUp_Intruder_Broken": "The intruder broke the vault.",
    "UI_PopUp_Incident_Reward": "Reward",
    "UI_PopUp_Incident_Lost": "Lost",
}


def entries():
    out = []
    for name, (title, build, upgrade) in ITEMS.items():
        out.append(("ItemTitle_" + name, title))
        if build:
            out.append(("ItemDescription_%s_BuildUp" % name, build))
        out.append(("ItemDescription_%s_Upgrade" % name, upgrade))
    for kind, title in ROOMS.items():
        out.append(("TitleRoom_" + kind, title))
    for kind, per_world in WORLD_ROOMS.items():
        for w, title in per_world.items():
            out.append(("TitleRoom_%s_%d" % (kind, w), title))
    for name, (title, desc) in RESEARCH.items():
        out.append(("Technology_%s_Title" % name, title))
        out.append(("Technology_%s_Description" % name, desc))
    out += list(STAFF.items()) + list(QUESTS.items()) + list(KEY_LOCALIZE.items()) + list(UI.items())
    out += list(POPUP_LABELS.items())
    for i, text in enumerate(VIP_GUESTS, start=1):
        out.append(("Vip_Description_%d" % i, text))
    for rarity, pattern in CARD_RARITY_WORDS.items():
        for word, room in CARD_ROOM_WORDS.items():
            out.append(("Card_Description_" + rarity + word, pattern.format(room)))
    for stem, (name, machine, token, free, few, many) in EVENTS.items():
        out += [("Event_%s_Name" % stem, name), ("Event_%s_MachineName" % stem, machine),
                ("Event_%s_TokenName" % stem, token), ("Event_%s_Shop_Free" % stem, free),
                ("Event_%s_Shop_Few" % stem, few), ("Event_%s_Shop_Many" % stem, many)]
    out += list(EVENT_TEXTS.items())
    out += list(SETTINGS_TEXTS.items())
    out += list(INCIDENT_TEXTS.items())
    out += list(LEADERBOARD_TEXTS.items())
    return out


def escape(text):
    return text.replace(",", "<,>").replace("\n", "<br>")


def render():
    seen = set()
    lines = []
    for ident, text in entries():
        assert ident not in seen, "duplicate id " + ident
        assert "," not in ident
        seen.add(ident)
        lines.append(ident + "," + escape(text))
    return "\n".join(lines) + "\n"


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()
    text = render()
    old = open(OUT, encoding="utf-8").read() if os.path.exists(OUT) else None
    if args.check:
        if old != text:
            print("out of date: " + os.path.relpath(OUT, ROOT))
            return 1
        return 0
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    print("%d texts written" % len(text.splitlines()))
    return 0


if __name__ == "__main__":
    sys.exit(main())
