#pragma once
// The teller room's test bank plus the two appraisal rooms, both open:
//
//   file room:   spawn (12,-12), add point (12,-8), pick-up (12,0),
//                desks (10,4) (14,4), shredder (16,0), pile points (11..13, 1, 0)
//   object room: spawn (-12,12), pick-up (-12,0), idle points (-14,4) (-10,4),
//                work places (-14,6) (-10,6) and the microscope (-12,8)
//                cabinet (-8,0,10), return point (-16,0,10)
//   vault:       boxes 0-3 at (-9..-6, 1, 11) (the vault stays shut until a test opens it)
//   intern room: entry (0,-15), resting places (-2,-8) (2,-8) and the avatar's
//                (6,-8), counter point (0,8),
//                hand-over points (12,1.5) files, (-12,1.5) objects
//
// Every intern and appraiser holds hidden hand models named like the items'
// models (FileGood, FileBad, ObjectGood, ObjectBad; evaluators first a Bundle).

#include "characters/AIAppraiser.h"
#include "characters/AIIntern.h"
#include "rooms/AppraisalRooms.h"
#include "rooms/InternControl.h"
#include "rooms/TransactionOfficeFixture.h"
#include "rooms/VaultControl.h"

namespace mh::test {

class AppraisalRoomsFixture : public TellerRoomFixture {
  protected:
    static constexpr int kAppraisers = 2;

    void LoadBackOffice() {
        m_buildMore = [this](plat::Scene& s) { BuildRooms(s); };
        LoadTellerWorld();
        // The clock stands at 06:50: the day's events come only when a test sends them.
        gm->m_deltatime = 0;
        files = FileAssessmentControl::Find();
        vault = VaultControl::Find();
        interns = InternControl::Find();
        interns->m_speedMove = 250;  // 3.5 units per second, as the others walk
        objects = ObjectEvaluationControl::Find();
        for (ROOM_TYPE t :
             {ROOM_TYPE::Intern, ROOM_TYPE::FileAssessment, ROOM_TYPE::ObjectEvaluation})
            if (Room* r = gm->GetRoom<Room>(t)) {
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

    /// Hidden hand models named like the item models, for `c`'s m_arrObjTake.
    template <typename C>
    static void Hands(plat::Scene& s, C* c, std::initializer_list<const char*> names) {
        for (const char* n : names) {
            plat::GameObject* h = s.CreateObject(n, c->transform());
            h->SetActive(false);
            c->m_arrObjTake.push_back(h);
        }
    }

    template <typename C>
    C* MakeWalker(plat::Scene& s, plat::Transform* parent, const char* name) {
        plat::GameObject* o = s.CreateObject(name, parent);
        C* c = nullptr;
        {
            plat::CreationBatch batch;
            auto* agent = o->AddComponent<plat::NavAgent>();
            agent->speed = 3.5f;
            agent->radius = 0.3f;
            c = o->AddComponent<C>();
        }
        Hands(s, c, {"FileGood", "FileBad", "ObjectGood", "ObjectBad"});
        o->SetActive(false);
        return c;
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
        if (evaluator)
            Hands(s, a, {"Bundle", "ObjectGood", "ObjectBad"});
        else
            Hands(s, a, {"FileGood", "FileBad"});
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
        o->m_posInVault = Point(s, "Cabinet", {-8, 0, 10}, ot);
        o->m_posReturnItem = Point(s, "Return", {-16, 0, 10}, ot);
        plat::GameObject* vr = s.CreateObject("Vault");
        auto* v = vr->AddComponent<VaultControl>();
        for (int k = 0; k < 4; ++k) {
            plat::GameObject* b = s.CreateObject("Box", vr->transform());
            b->transform()->SetPosition({-9.0f + k, 1, 11});
            auto* box = b->AddComponent<SafeBox>();
            box->m_id = k;
            box->m_door = s.CreateObject("Door", b->transform())->transform();
            v->m_listSafeBox.push_back(box);
        }
        for (int k = 0; k < 3; ++k)
            o->m_startPosStuff.push_back(Point(s, "Pile", {-13.0f + k, 1, 0}, ot));

        plat::GameObject* ir = s.CreateObject("InternRoom");
        plat::Transform* it = ir->transform();
        auto* in = ir->AddComponent<InternControl>();
        in->m_posSpawnIntern = Point(s, "Spawn", {0, 0, -15}, it);
        in->m_posOnCouter = Point(s, "Counter", {0, 0, 8}, it);
        in->m_posAppraisal_File = Point(s, "HandFile", {12, 0, 1.5f}, it);
        in->m_posAppraisal_Object = Point(s, "HandObject", {-12, 0, 1.5f}, it);
        for (int i = 0; i < kAppraisers; ++i) {
            in->m_listPosOnRoom.push_back(Point(s, "Rest", {-2.0f + 4 * i, 0, -8}, it));
            in->m_listIntern.push_back(MakeWalker<AIIntern>(s, it, "Intern"));
        }
        in->m_listPosOnRoom.push_back(Point(s, "AvatarRest", {6, 0, -8}, it));
    }

    /// Empties the counters' shelf, then leaves `files` good files and
    /// `objs` good objects on it (without the dispatch event).
    void ShelfHolds(int files, int objs) {
        for (Stuff* s : office->m_listStuffSend) plat::ObjectPool::Despawn(s->gameObject());
        office->m_listStuffSend.clear();
        office->m_rateAccept[0] = office->m_rateAccept[1] = 100;
        auto add = [&](int idRoom) {
            plat::GameObject* obj = plat::ObjectPool::Spawn("ObjStuff", plat::Vec3());
            Stuff* s = obj->GetComponent<Stuff>();
            s->OnStartShowOnCustomerRoom(idRoom, 100);
            office->m_listStuffSend.push_back(s);
        };
        for (int i = 0; i < files; ++i) add(0);
        for (int i = 0; i < objs; ++i) add(1);
        office->SortTransform();
    }

    void HireIntern(int id) {
        Room* r = gm->GetRoom<Room>(ROOM_TYPE::Intern);
        r->SetCanHireEmployees(Employees_Type::Intern_Intern, id, true);
        r->OnHireEmployees(Employees_Type::Intern_Intern, id);
        if (!interns->m_isWorking) interns->StartMoveWorking();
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

    InternControl* interns = nullptr;
    VaultControl* vault = nullptr;
    FileAssessmentControl* files = nullptr;
    ObjectEvaluationControl* objects = nullptr;
};

}  // namespace mh::test
