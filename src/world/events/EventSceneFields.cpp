/*
 * Ties the names used in scene files to the component classes and their member pointers, so that a
 * loaded scene can fill them. The strings are the lookup keys and must keep their spelling, odd
 * ones such as m_pointOnpenBox included, or existing scene data no longer matches. Values that the
 * Heaven components work out at run time, such as Steak::m_target, are not listed.
 */
#include "events/EventSceneFields.h"

#include "events/ChristmasEvent.h"
#include "events/HeavenEvent.h"

namespace mh {

void RegisterEventSceneComponents(plat::ComponentRegistry& r) {
    r.Register<GiftBoxEvent>("GiftBoxEvent").Field("m_listSkin", &GiftBoxEvent::m_listSkin);
    r.Register<ChristmasSleigh>("ChristmasSleigh")
        .Field("m_listAnimReindeer", &ChristmasSleigh::m_listAnimReindeer)
        .Field("m_Santa", &ChristmasSleigh::m_Santa);
    r.Register<SantaClaus>("SantaClaus")
        .Field("m_startPoint", &SantaClaus::m_startPoint)
        .Field("m_arrPointInChimney", &SantaClaus::m_arrPointInChimney)
        .Field("m_point_Box", &SantaClaus::m_point_Box)
        .Field("m_point_candy", &SantaClaus::m_point_candy)
        .Field("m_speed", &SantaClaus::m_speed);
    r.Register<ChooseHatEvent>("ChooseHatEvent")
        .Field("m_skin", &ChooseHatEvent::m_skin)
        .Field("m_listHatEventSkin", &ChooseHatEvent::m_listHatEventSkin);
    r.Register<ChristmasEvent>("ChristmasEvent")
        .Field("m_Tree", &ChristmasEvent::m_Tree)
        .Field("m_santaClaus", &ChristmasEvent::m_santaClaus)
        .Field("m_christmasSleigh", &ChristmasEvent::m_christmasSleigh)
        .Field("m_pointSleigh_MoveIn", &ChristmasEvent::m_pointSleigh_MoveIn)
        .Field("m_pointSleigh_MoveOut", &ChristmasEvent::m_pointSleigh_MoveOut)
        .Field("m_MeshFence", &ChristmasEvent::m_MeshFence)
        .Field("m_listTreeLevel", &ChristmasEvent::m_listTreeLevel)
        .Field("m_listMeshFence", &ChristmasEvent::m_listMeshFence)
        .Field("m_effectSmoke", &ChristmasEvent::m_effectSmoke)
        .Field("m_pointOnpenBox", &ChristmasEvent::m_pointOnpenBox)
        .Field("m_listGiftBox", &ChristmasEvent::m_listGiftBox)
        .Field("m_CurrrentgiftBox", &ChristmasEvent::m_CurrrentgiftBox)
        .Field("m_candySpawn", &ChristmasEvent::m_candySpawn)
        .Field("m_startPosCandy", &ChristmasEvent::m_startPosCandy)
        .Field("maxcandy", &ChristmasEvent::maxcandy);
    // m_apple and m_startScale are not listed, because Awake and Start take them from the first
    // child.
    r.Register<AppleOntree>("AppleOntree").Field("m_timeGrow", &AppleOntree::m_timeGrow);
    // List order matters: AppleHeaven peels from the front and treats the last entry as the core.
    r.Register<AppleHeaven>("AppleHeaven").Field("m_listObjShow", &AppleHeaven::m_listObjShow);
    r.Register<Steak>("Steak").Field("speed", &Steak::speed);
    // The snake visits m_path in list order and then starts again at the front.
    r.Register<Snake>("Snake").Field("m_path", &Snake::m_path).Field("m_speed", &Snake::m_speed);
    // m_ListAppOnTree is built in Awake from m_appleSets, whose order therefore has to follow the
    // ranks. Members inherited from the base scene are named through HeavenEvent here.
    r.Register<HeavenEvent>("HeavenEvent")
        .Field("m_Tree", &HeavenEvent::m_Tree)
        .Field("m_listTreeLevel", &HeavenEvent::m_listTreeLevel)
        .Field("m_pointOnpenBox", &HeavenEvent::m_pointOnpenBox)
        .Field("m_AppleHeaven", &HeavenEvent::m_AppleHeaven)
        .Field("m_appleSets", &HeavenEvent::m_appleSets)
        .Field("m_candySpawn", &HeavenEvent::m_candySpawn)
        .Field("m_startPosCandy", &HeavenEvent::m_startPosCandy)
        .Field("m_snake", &HeavenEvent::m_snake);
}

}  // namespace mh
