/*
 * Expands one macro list twice inside a struct, first into a named string constant per id, then
 * into an array of those constants, all at compile time. To add an id, put one X(...) line in the
 * list and raise the count checked at the end. Each line of the list but the last needs its
 * closing backslash, and notes between them must be block comments: lines are joined before
 * comments are removed, so a // would swallow the rest of the list.
 */
#pragma once
// Localisation ids used from code. Each id's value is its own name, the key
// of the localisation files.

#include <array>
#include <string_view>

// The ids in declaration order, as one list so the named fields and the
// ordered array cannot drift apart.
#define MH_KEY_LOCALIZE_IDS(X)                   \
    /* room unlock texts */                      \
    X(Unlock_MoneyPrint_NotUnlocked)             \
    X(Unlock_MoneyPrint_Unlocked)                \
    X(Unlock_Security_NotUnlocked)               \
    X(Unlock_Security_Unlocked)                  \
    X(Unlock_VIPLoan_NotUnlocked)                \
    X(Unlock_VIPLoan_Unlocked)                   \
    X(Unlock_FileAssessment_NotUnlocked)         \
    X(Unlock_ObjectEvaluation_NotUnlocked)       \
    X(Unlock_Inter_NotUnlocked)                  \
    X(Unlock_Vault_NotUnlocked)                  \
    X(Unlock_Vault_Unlocked)                     \
    X(Unlock_NightSecurity_NotUnlocked)          \
    X(Unlock_MoneyLaundry_NotUnlocked)           \
    X(Unlock_OilRig_NotUnlocked)                 \
    X(Unlock_OilComplex_NotUnlocked)             \
    X(Unlock_OilRig4_NotUnlocked)                \
    X(Unlock_OilComplex4_NotUnlocked)            \
    X(Unlock_Cruise_NotUnlocked)                 \
    /* tutorial texts */                         \
    X(Tutorial_Day1_Opening)                     \
    X(Tutorial_Day1_ProgressTracker)             \
    X(Tutorial_Day1_BuildUp_Counter)             \
    X(Tutorial_Day1_HireEmployee)                \
    X(Tutorial_Day1_Upgrade_Counter)             \
    X(Tutorial_Day1_CongratPopUp)                \
    X(Tutorial_Day1_Quest)                       \
    X(Tutorial_Day1_Tech)                        \
    X(Tutorial_Day2_MoneyPrint_Open)             \
    X(Tutorial_Day2_MoneyPrint_Hire)             \
    X(Tutorial_Day3_Security_Unlock)             \
    X(Tutorial_Day3_Security_Hire)               \
    X(Tutorial_Day3_WinFight)                    \
    X(Tutorial_Day4_Loan)                        \
    X(Tutorial_Day4_LoanBook)                    \
    X(Tutorial_Day5_Thief)                       \
    X(Tutorial_Intern_Unlock)                    \
    X(Tutorial_Intern_Hire)                      \
    X(Tutorial_Open_World_Bank)                  \
    /* world map texts */                        \
    X(WorldBank_Bank1_Name)                      \
    X(WorldBank_Bank1_Description)               \
    X(WorldBank_Bank2_Name)                      \
    X(WorldBank_Bank2_Description)               \
    X(WorldBank_Bank3_Name)                      \
    X(WorldBank_Bank3_Description)               \
    X(WorldBank_Bank4_Name)                      \
    X(WorldBank_Bank4_Description)               \
    /* research and buttons */                   \
    X(Technology_Need_To_Unlock_This_Room_First) \
    X(Technology_NextLevel)                      \
    X(UI_Max)                                    \
    X(UI_Max_Upgrade)                            \
    X(UI_Btn_BuildUp)                            \
    X(UI_Btn_Buy)                                \
    X(UI_Btn_Upgrade)                            \
    X(UI_Btn_Unlock)

namespace mh {

// Holds only static constexpr members, which are implicitly inline, so the header can be included
// in many source files without duplicate definitions.
struct KeyLocalize {
// #name turns the id into its own text, so X(UI_Max) becomes a field UI_Max holding "UI_Max".
// Renaming an id therefore also changes the key that is looked up.
#define MH_KEY_LOCALIZE_FIELD(name) static constexpr std::string_view name = #name;
    // This expansion has to come before ALL, whose initializer uses the fields as constants and so
    // needs them already declared and initialized.
    MH_KEY_LOCALIZE_IDS(MH_KEY_LOCALIZE_FIELD)
#undef MH_KEY_LOCALIZE_FIELD

    /// Every id, in declaration order.
#define MH_KEY_LOCALIZE_ENTRY(name) name,
    static constexpr std::array ALL = {MH_KEY_LOCALIZE_IDS(MH_KEY_LOCALIZE_ENTRY)};
#undef MH_KEY_LOCALIZE_ENTRY
};

// The array takes its size from the list, so an id added or dropped by accident stops the build
// here. The number is changed by hand together with the list; a swap of two ids or a renamed one
// is not noticed.
static_assert(KeyLocalize::ALL.size() == 53);

}  // namespace mh
