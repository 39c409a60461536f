#pragma once
// The shared vocabulary of every character: kinds, animation clips and motion
// states.

#include "core/EnumUtil.h"

namespace mh {

/// The character kind; selects the character's speed rule.
MH_ENUM(TypeAI, Customer = 0, Employee = 1, Intern = 2, Car = 3, Forklift = 4, Manager = 5)

/// Motion state of customers, the loan boss and thieves.
MH_ENUM(HUMAN_STATE, MOVE = 0, WAIT = 1, RUN = 2, WORK = 3, SCARE = 4, RUN_SCARE = 5, ATTACK = 6)

/// Motion state of forklifts and laundry trolleys.
MH_ENUM(CAR_STATE, MOVE = 0, WAIT = 1)

/// Animation clips, 83 values 0 to 82. A clip is played by its member name,
/// which is the name of the animator state, so every character animator must
/// hold states with exactly these names. Numbered variants (move_2,
/// stand_dancing_1 ...) are picked by replacing the digit in the name.
MH_ENUM(HUMAN_CLIP, idle_driving = 0, idle_sit_watching = 1, idle_stand = 2, move = 3, run = 4,
        sit_down = 5, idle_typing = 6, security_run = 7, bank_boss_listening = 8,
        bank_boss_talking = 9, bank_celeb_listening = 10, bank_celeb_talking = 11,
        hold_gun_idle = 12, gun_fight_cover_idle = 13, gun_fight_cover_eat_donut = 14,
        gun_fight_stand_up_shoot_2_hand = 15, gun_fight_fire_shot_2_hand = 16,
        gun_fight_stand_down_2_hand = 17, gun_fight_stand_up_shoot_1_hand = 18,
        gun_fight_fire_shot_1_hand = 19, gun_fight_stand_down_1_hand = 20, sit_down_scare = 21,
        idle_stand_3 = 22, idle_stand_2 = 23, idle_writing = 24, bank_boss_talking_phone = 25,
        bank_boss_play_golf_swing = 26, bank_boss_play_golf_idle = 27, robber_run = 28,
        robber_gun_fight_fire_shot = 29, move_2 = 30, move_3 = 31, robber_run_warning_fire = 32,
        intruder_dropdown = 33, intruder_move = 34, intruder_jump_down = 35,
        intruder_dodge_lazer_1 = 36, intruder_open_safe = 37, intruder_dodge_lazer_2 = 38,
        move_with_money = 39, move_angry = 40, idle_jewel_inspector = 41, idle_files_inspector = 42,
        move_with_files = 43, move_with_jewel = 44, stand_open_file_cabinet = 45,
        stand_close_file_cabinet_reverse = 46, stand_file_shredder = 47, stand_use_microscope = 48,
        stand_put_files_in_cabinet = 49, stand_shake_hand = 50, stand_security_idle = 51,
        stand_dissapprove = 52, stand_dissappoint = 53, stand_use_atm_idle = 54,
        stand_parking_waving = 55, move_push_cart = 56, stand_open_laundry = 57,
        stand_close_laundry = 58, stand_put_money_in_laundry = 59, stand_put_money_up_down = 60,
        doll_move = 61, doll_move_head_turn = 62, doll_move_head_turn_back = 63,
        stand_put_money = 64, stand_put_money_up_down_mirror = 65, sit_on_camel_run = 66,
        sit_on_camel_idle = 67, sit_on_camel_run_at_night = 68, move_sexy = 69, swim = 70,
        santa_jump_down = 71, move_with_lamp = 72, santa_move_chimney = 73, santa_sit = 74,
        santa_move = 75, stand_DJ = 76, stand_dancing_1 = 77, stand_dancing_2 = 78,
        stand_dancing_3 = 79, stand_playing_cello = 80, stand_playing_harp = 81,
        stand_play_trumpet = 82)

}  // namespace mh
