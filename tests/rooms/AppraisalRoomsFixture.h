#pragma once
// The teller room's test bank plus the two appraisal rooms, both open:
//
//   file room:   spawn (12,-12), add point (12,-8), pick-up (12,0),
//                desks (10,4) (14,4), shredder (16,0), pile points (11..13, 1, 0)
//   object room: spawn (-12,12), pick-up (-12,0), idle points (-14,4) (-10,4),
//                work places (-14,6) (-10,6) and the microscope (-12,8)

#include "characters/AIAppraiser.h"
#include "rooms/AppraisalRooms.h"
#include "rooms/TransactionOfficeFixture.h"

namespace mh::test {

class AppraisalRoomsFixture : public TellerRoomFixture {
  protected:
    static constexpr int kAppraisers = 2;

    void LoadBackOffice() {
        m_buildMore = [this](plat::Scene& s) { BuildRooms(s); };
        LoadTellerWorld();
        files = FileAssessmentControl::Find();
        objects = ObjectEvaluationControl::Find();
        for (ROOM_TYPE t : {ROOM_TYPE::FileAssessment, ROOM_TYPE::ObjectEvaluation})
            if (Room* r = gm->GetRoom(t)) {
                r->m_isOpen = true;
                if (r->m_listInfoEmployee.empty()) r->GameAppear();
            }
        for (AppraisalControl* c :
             {static_cast<AppraisalControl*>(files), static_cast<AppraisalControl*>(objects)}) {
            c->m_income.m_base = BigNumber(10, 0);
            c->m_income.m_cache = BigNumber();
            c->m_processTime = 2;
        }
    }

    AIAppraiser* MakeAppraiser(plat::Scene& s, plat::Transform* parent, bool evaluator) {
        plat::GameObject* o = s.CreateObject(evaluator ? "Evaluator" : "Assessor", parent);
        AIAppraiser* a = nullptr;
        {
            plat::CreationBatch batch;
            auto* agent = o->AddComponent<plat::NavAgent>();
            agent->speed = 3.5f;
            agent->radius = 0.3f;
            if (evaluator)
                a = o->AddComponent<AIEvaluation>();
            else
                a = o->AddComponent<AIAssessment>();
        }
        o->SetActive(false);
        return a;
    }

    void BuildRooms(plat::Scene& s) {
        plat::GameObject* fr = s.CreateObject("FileRoom");
        plat::Transform* ft = fr->transform();
        auto* f = fr->AddComponent<FileAssessmentControl>();
        f->m_posSpawn = Point(s, "Spawn", {12, 0, -12}, ft);
        f->m_posStartAddAI = Point(s, "Add", {12, 0, -8}, ft);
        f->m_posReceive = Point(s, "PickUp", {12, 0, 0}, ft);
        f->m_posPaperShredder = Point(s, "Shredder", {16, 0, 0}, ft);
        for (int i = 0; i < kAppraisers; ++i) {
            f->m_listPosOnRoom.push_back(Point(s, "Desk", {10.0f + 4 * i, 0, 4}, ft));
            f->m_listAppraiser.push_back(MakeAppraiser(s, ft, false));
        }
        for (int k = 0; k < 3; ++k)
            f->m_startPosStuff.push_back(Point(s, "Pile", {11.0f + k, 1, 0}, ft));

        plat::GameObject* orm = s.CreateObject("ObjectRoom");
        plat::Transform* ot = orm->transform();
        auto* o = orm->AddComponent<ObjectEvaluationControl>();
        o->m_posSpawn = Point(s, "Spawn", {-12, 0, 12}, ot);
        o->m_posReceive = Point(s, "PickUp", {-12, 0, 0}, ot);
        for (int i = 0; i < kAppraisers; ++i) {
            o->m_listPosOnRoom.push_back(Point(s, "Idle", {-14.0f + 4 * i, 0, 4}, ot));
            o->m_listPosWork.push_back(Point(s, "Work", {-14.0f + 4 * i, 0, 6}, ot));
            o->m_listAppraiser.push_back(MakeAppraiser(s, ot, true));
        }
        o->m_listPosWork.push_back(Point(s, "Microscope", {-12, 0, 8}, ot));
        for (int k = 0; k < 3; ++k)
            o->m_startPosStuff.push_back(Point(s, "Pile", {-13.0f + k, 1, 0}, ot));
    }

    /// An item for `c`'s room, good or bad, dropped on its pile with the room's event.
    Stuff* Deliver(AppraisalControl* c, bool good) {
        plat::GameObject* obj = plat::ObjectPool::Spawn("ObjStuff", plat::Vec3());
        Stuff* s = obj->GetComponent<Stuff>();
        const int idRoom = c == files ? 0 : 1;
        s->OnStartShowOnCustomerRoom(idRoom, good ? 100.0f : 0.0f);
        c->Receive(s);
        EventManager::TriggerEvent(c->traits().jobEvent);
        return s;
    }

    /// Hires appraiser `id` of `c` and starts the room's working day.
    void HireAndStart(AppraisalControl* c, int id) {
        c->m_room->SetCanHireEmployees(c->traits().staff, id, true);
        c->m_room->OnHireEmployees(c->traits().staff, id);
        if (!c->m_isWorking) c->StartMoveWorking();
    }

    BigNumber Income(TypeEarning kind) const { return player->GetDayIncomeByRoom(kind); }

    FileAssessmentControl* files = nullptr;
    ObjectEvaluationControl* objects = nullptr;
};

}  // namespace mh::test
