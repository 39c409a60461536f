#pragma once
// Research tree nodes, rows of the research table "Technology", grouped in
// columns.

#include <string>
#include <vector>

#include "core/RoomEnums.h"

namespace mh {

struct ResearchInfo {
    int IdColum = 0;  ///< the tree column
    RESEARCH_NAME m_reseachName = RESEARCH_NAME::Default;
    int m_id = 0;        ///< unique node id, index of the saved level (0-27; 0-9 in events)
    int m_idParent = 0;  ///< previous node of the column, -1 for the first; set by the tree
    int m_CurLevel = 0;  ///< set by the tree
    std::string m_Title;
    std::string m_Description;
    std::string m_Icon;  ///< picture resource name; set by the tree
    std::string m_unit = "%";
    int m_maxLevel = 0;  ///< negative: no cap
    float m_baseValue = 0;
    float m_valuePerLv = 0;  ///< bonus per level, in per cent
    float m_baseCost = 0;
    float m_costIncrease = 0;
    float m_baseTime = 0;      ///< minutes
    float m_timeIncrease = 0;  ///< minutes per level
};

/// One column of the research tree, nodes in table order.
struct ResearchInfoList {
    std::vector<ResearchInfo> ResearchInfos;
};

/// Editor data of the research tree: the picture of one research name.
struct ResearchSpriteList {
    RESEARCH_NAME m_researchName = RESEARCH_NAME::Default;
    std::string m_sprite;
};

}  // namespace mh
