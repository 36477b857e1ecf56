/*
 * Declares the fixed sets of choices that analytics events report, such as where an ad was opened
 * from. All but one are nested in a struct without data, so a class can take them in by
 * inheritance, while other code qualifies them with the struct's name, as AppEventTempBox does.
 * Both macros take the type name first and its values after it.
 */
#pragma once
// The enumerations the callers pass to the analytics builders; AppEventManager inherits them
// so that they read AppEventManager::AdAccessedBy and so on.
#include "monetization/AppEventEnum.h"

// CoinPurchasedProductType and PurchaseTypeOfPopup look parallel but are not in step, so one must
// not be turned into the other by position. Starter_Pack_1 and Starter_Pack_Popup both stand
// second, yet Unlimited_Life_Pack is fifth among the products and fourth among the popups, because
// the popups have no counterpart of Cohort_Bonus_Item_Pack.
struct AppEventEnums {
    // The value for other cases is spelled Etc here, ETC in FacebookLoginFromWhere and
    // GetPermissionAccessedBy, and Others in PurchaseTypeOfPopup. AppEventTempBox starts several
    // of its fields from Etc or ETC, so a change of spelling has to be made there too.
    // LevelPlayType writes NULL_ with an underscore because NULL is a standard macro and would be
    // replaced before the enumeration is formed.
    VEX_APP_EVENT_NESTED_ENUM(AdAccessedBy, Life_Icon_from_Lobby, No_more_life_Popup, No_more_life_Automatic_Popup,
                              BounsLevelBall_from_Lobby, BounsLevelBall_Automatic_Popup, Levelball_from_Lobby,
                              GameStart_Automatic_Popup, Coin_Store_Popup, Coin_Store_Automatic_Popup,
                              Coin_ADReward_Popup, AD_Booster_Icon_from_Ingame, AD_Package_Popup, AlienMessage,
                              OneCoin_RewardAD_Retry_popup, AD_Help_Popup, Level_Result_Popup, LevelReward_Popup,
                              Guest_GameStartPopup_RankingUI, LifeMessage, StepSpinPopup, StepSpinTutorialPopup,
                              Level_Clear_Click_Next_Button, Etc)
    VEX_APP_EVENT_NESTED_ENUM(CoinCategory, Null, InGameItem, Life, Move, DailySpin, PlayBonusGame, EventPopup,
                              AutomaticPopup, PreBooster, DailyBonusLevel, RandomBox)
    VEX_APP_EVENT_NESTED_ENUM(CoinPurchasedProductType, Regular_Coin_Pack, Starter_Pack_1, Cohort_Sale_Pack,
                              Cohort_Bonus_Item_Pack, Unlimited_Life_Pack, Buyback_Pack, Ingame_Item_Pack,
                              Push__x__1_More_Expensive_Proposal, Push__x__1_More_Ingame_Item_Pack,
                              Push__x__1_Regular_Coin_Pack, Double_Coin_Pack, Step_Double_Coin_Pack,
                              Super_Sale_Coin_Pack, BoosterPackBomb, BoosterPackHammer, BoosterPackHBomb,
                              BoosterPackVBomb, BoosterPackBomb2, PeriodEventChristmasPack, Etc, Vip)
    VEX_APP_EVENT_NESTED_ENUM(PurchaseTypeOfPopup, Regual_Coin_Store, Starter_Pack_Popup,
                              Cohort_Sale_Popup__x__2nd_Purchase, Unlimited_Life_Pack, Buyback_Pack,
                              Ingame_Item_Pack, Push__x__1_More_Expensive_Proposal, Push__x__1_More_Ingame_Item_Pack,
                              Push__x__1_Regular_Coin_Store, Double_Coin_Store, Step_Double_Coin_Store,
                              BoosterPackBomb, BoosterPackHammer, BoosterPackHBomb, BoosterPackVBomb,
                              BoosterPackBomb2, PeriodEventChristmasPack, Others, Vip)
    VEX_APP_EVENT_NESTED_ENUM(PurchaseReachedStep, PopupOpened, ClickedPurchaseButton, Purchased)
    VEX_APP_EVENT_NESTED_ENUM(AdCompletedStepReached, None, Popup_Opened, Clicked_ADWatching_Button, Completed)
    VEX_APP_EVENT_NESTED_ENUM(SessionStartedAs, Resumed, Relaunched, First_Launch)
    VEX_APP_EVENT_NESTED_ENUM(StageClearPopupClosedAction, None, Next, Invite, Close)
    VEX_APP_EVENT_NESTED_ENUM(PlayerAction, Game_Over, Player_Did_Quit, Terminated_Unfinished)
    VEX_APP_EVENT_NESTED_ENUM(LifeAccessedBy, Life_Icon_from_Lobby, No_more_life_Automatic_Popup, Message_Center,
                              Friends_Ranking_UI, Etc)
    VEX_APP_EVENT_NESTED_ENUM(FreeMovePackPurchasedBy, Free__z_5_Moves_for_First_Time_Failure)
    VEX_APP_EVENT_NESTED_ENUM(FacebookLoginFromWhere, Auto_Popup__x__Cleared_Level_, Auto_Popup__x__No_More_Lives,
                              Title_Screen, Message_Center, Heart_Request_Popup, Bonus_Level_Popup,
                              Leader_Board__x__Game_Start_Popup, Leader_Board__x__Game_Result_Popup,
                              Leader_Board__x__Lobby_Popup, Option_Popup, Get_Help_Request_Popup, ETC)
    VEX_APP_EVENT_NESTED_ENUM(GetPermissionActionType, Impression, Response_Confirm, Response_Later)
    VEX_APP_EVENT_NESTED_ENUM(GetPermissionAccessedBy, AcceptDialog, AutomaticPopup, InvitePopup,
                              LeaderBoard_GameStart, LeaderBoard_GameEnd, LeaderBoard_LobbyIcon, GetHelp,
                              AskForLives, MessageCenter, ETC)
    VEX_APP_EVENT_NESTED_ENUM(LevelPlayType, Normal, Hard_Level, Bonus_Level, Friend_Help__y__Normal,
                              Friend_Help__y__Hard_Level, One_Coin, Etc, Daily_Bonus_Level, NULL_, Max)
};

// Stands outside AppEventEnums, so a class that inherits that struct does not gain this type as a
// member.
VEX_APP_EVENT_ENUM(AdRewardType, Life, BonusLevelKey, PlayWithItem, Coin, PreBooster, Package, ViralTime, OneCoin,
                   Help, Star, SpecificTime, GuestBonus, MessageLife, Spin, StartMove3)
