#pragma once
// Enumerations shared by the rooms, their controllers, the tables and the save.
//
// Member names are read and written as text (table cells, preference keys), so
// they must stay exactly as spelled here, odd spellings included.

#include "core/EnumUtil.h"

namespace mh {

/// The room kinds of a bank. The names are also the names of the per-room
/// upgrade tables and the prefix of every UPGRADE_NAME member; saved room
/// records and keys carry the int value.
MH_ENUM(ROOM_TYPE, MoneyPrint = 0, DaySecurity = 1, Customers = 2, VIPLoan = 3,
        NightSecurity = 4,  // night security of the print room
        Intern = 5, Vault = 6, FileAssessment = 7, ObjectEvaluation = 8, ParkingLot = 9,
        DEFAULT = 10,  // no room
        MoneyLaundry = 11, OilRig = 12, OilComplex = 13, Cruise = 14)

/// Every upgradeable object kind: the room kind's name, "_" and the item.
/// `Default` stands for an item cell that matches no member. Key of the
/// upgrade-table rows and of saved object levels ("UO" + value + id + world).
MH_ENUM(UPGRADE_NAME, MoneyPrint_FolkLift = 0, MoneyPrint_Gears = 1, MoneyPrint_PaperRoll = 2,
        MoneyPrint_Machine = 3, NightSecurity_VaultGate = 4, NightSecurity_Laser = 5,
        DaySecurity_Guns = 6, DaySecurity_Cabin = 7, DaySecurity_DonutBox = 8,
        DaySecurity_Monitor = 9, DaySecurity_Decor = 10, DaySecurity_Camera = 11,
        Customers_TheCounter = 12, Customers_Sofa = 13, Customers_Decor = 14, Customers_ATM = 15,
        Customers_Cabin = 16, VIPLoan_Chair = 17, VIPLoan_Carpet = 18, VIPLoan_ArtStuff = 19,
        VIPLoan_BookShelf = 20, VIPLoan_Sofa = 21, VIPLoan_MiniGoft = 22, NightSecurity_Camera = 23,
        Intern_Cabin = 24, Intern_CoffeMachine = 25, Intern_Board = 26, Intern_Default = 27,
        Intern_Decor = 28, ObjectEvaluation_LabDesk = 29, ObjectEvaluation_Default = 30,
        ObjectEvaluation_Microscope = 31, ObjectEvaluation_BookCase = 32,
        ObjectEvaluation_CounterSink = 33, ObjectEvaluation_Decor = 34,
        FileAssessment_OfficeDesk = 35, FileAssessment_Default = 36, FileAssessment_Cabin = 37,
        FileAssessment_Photocopier = 38, FileAssessment_Shredder = 39, FileAssessment_Decor = 40,
        Vault_SlotCabin = 41, Vault_Camera = 42, Vault_Door = 43, Vault_MetalArmor = 44,
        MoneyPrint_MachineMonitor = 45, ParkingLot_Slot = 46, Default = 47,
        ObjectEvaluation_Fridge = 48, MoneyLaundry_Trolley = 49, MoneyLaundry_Conveyor = 50,
        MoneyLaundry_WashingMachine = 51, MoneyLaundry_Bleach = 52, MoneyLaundry_IndustrialFan = 53,
        MoneyLaundry_Camera = 54, MoneyLaundry_Decor = 55, MoneyLaundry_Cabin = 56,
        OilRig_Pump = 57, OilRig_Silos = 58, OilRig_Tank = 59, OilRig_Deco = 60, OilRig_Pipe = 61,
        OilRig_Desk = 62, OilRig_AirConditioner = 63, OilRig_Cabin = 64, OilRig_Camera = 65,
        OilComplex_Pump = 66, OilComplex_Silos = 67, OilComplex_Tank = 68, OilComplex_Deco = 69,
        OilComplex_Pipe = 70, OilComplex_Desk = 71, OilComplex_AirConditioner = 72,
        OilComplex_Cabin = 73, OilComplex_Camera = 74, OilRig_OffshoreOilRig = 75,
        OilRig_OffshoreTank = 76, OilRig_OffshoreCrane = 77, OilRig_OffshoreSupportBuilding = 78,
        OilRig_OffshoreCommunicationBuilding = 79, OilRig_OffshoreFlareBoom = 80,
        OilComplex_OffshoreOilRig = 81, OilComplex_OffshoreTank = 82, OilComplex_OffshoreCrane = 83,
        OilComplex_OffshoreSupportBuilding = 84, OilComplex_OffshoreCommunicationBuilding = 85,
        OilComplex_OffshoreFlareBoom = 86, Cruise_Pool = 87, Cruise_FerrisWheel = 88,
        Cruise_RollerCoaster = 89, Cruise_EmergencyBoat = 90, Cruise_Rooms = 91,
        Cruise_EnginePower = 92, Cruise_Deco = 93, Cruise_Cabin = 94, Cruise_Band = 95,
        Cruise_DiscoFloor = 96, Cruise_Bench = 97, Cruise_Fountain = 98, Cruise_FoodTable = 99,
        Cruise_PartyDeco = 100)

/// How an upgrade object's levels show in the scene.
MH_ENUM(STYLE_UPGRADE,
        ADD = 0,                    // each level reveals one more group of objects
        CHANGE_MODEL = 1,           // each level swaps the mesh of the same models
        POWER_UP = 2,               // nothing visible
        ADD_AND_CHANGE_MODEL = 3,   // hidden until first bought, then a mesh per level
        ADD_AND_CHANGE_OBJECT = 4,  // each level shows its own group, hides the previous
        CHANGE_OBJECT = 5)          // as ADD_AND_CHANGE_OBJECT

/// The staff kinds; key of the staff table rows and of saved hire states.
MH_ENUM(Employees_Type,
        MoneyPrint_Drive = 0,     // print room forklift drivers
        MoneyPrint_Engineer = 1,  // print room guards
        Customers_Officer = 2,    // tellers
        Intern_Intern = 3, VIPLoan_Secretary = 4, FileAssessment_Assessor = 5,
        ObjectEvaluation_Assessor = 6,
        Security_Security = 7,  // day guards
        ParkingLot_Staff = 8, MoneyLaundry_Washer = 9,
        MoneyLaundry_Drive = 10,  // trolleys
        MoneyLaundry_Guard = 11, VIPLoan_Security = 12, OilRig_Engineer = 13,
        OilComplex_Engineer = 14, Cruise_Sailor = 15, Cruise_Captain = 16)

/// The research bonuses; the index of the research bonus table (29 entries,
/// 0 to 28). `Default` and `Tech_ComingSoon` feed no formula.
MH_ENUM(RESEARCH_NAME, Default = 0, Increase_Income_Office = 1, Increase_Income_MoneyPrint = 2,
        Increase_Income_VipLoan = 3, Increase_Income_SafeKeeping = 4, Increase_CustommerSpeed = 5,
        Increase_EmployeesSpeed = 6, Decrease_LoanTime = 7, Increase_NumberCustomers = 8,
        Increase_MoneyAds = 9, Increase_Customers_Serving_Speed = 10, Increase_Truck_Speed = 11,
        Increase_Offline_Time_Limit = 12, Increase_Speed_MoneyPrint = 13,
        Increase_Income_FileAssessment = 14, Increase_Income_ObjectEvaluation = 15,
        Increase_Customers_Special_Rate = 16, Increase_GlobalIncome = 17, NightTime_Speedup = 18,
        Decrease_PriceTech = 19, Decrease_PriceUpgrade = 20, Decrease_PriceUnLock = 21,
        Increase_Income_MoneyLaundry = 22, Increase_Income_Resource_Exploitation = 23,
        Tech_ComingSoon = 24,  // placeholder node
        Increase_Income_Entertainment = 25, Increase_Income_Tree = 26, Decrease_Cost_Tree = 27,
        Increase_Income_Security = 28)

}  // namespace mh
