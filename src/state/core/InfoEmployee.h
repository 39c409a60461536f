#pragma once
// One staff slot: a row of a world's staff table "InfoEmployees".

#include <string>
#include <vector>

#include "core/BigNumber.h"
#include "core/RoomEnums.h"

namespace mh {

class RoomBase;

struct InfoEmployee {
    Employees_Type m_Type = Employees_Type::Customers_Officer;
    /// The scene's room of this staff kind; null when the world has none.
    RoomBase* m_Room = nullptr;
    int m_Id = 0;          ///< slot number within the kind, from 0
    BigNumber m_WageCost;  ///< daily wage
    BigNumber m_HireCost;
    std::string m_Name;  ///< localised display name of the kind
    /// Pictures of the kind (resource names); the first is the worker's portrait.
    std::vector<std::string> m_ArrIcon;
    // Written by the room model.
    bool m_canHire = false;  ///< the slot was opened by its slot upgrade
    bool m_isHire = false;   ///< somebody is hired in it
    int m_idOnlist = 0;      ///< position in the room's slot list
};

/// Editor data: the icon pictures of one staff kind.
struct EmployeeSpriteList {
    Employees_Type m_type = Employees_Type::MoneyPrint_Drive;
    std::vector<std::string> m_arrIcon;
};

}  // namespace mh
