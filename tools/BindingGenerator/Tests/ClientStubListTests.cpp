// The call stubs of the client classes, from the process-wide entry point to the variant, as the
// script side expects them: each stub's wrapper exists in the declarations under its name (where
// the binding keeps the client's own name, the table maps it), crosses with these wire forms, and
// reports null arguments or not. Generated from Bindings/declarations, so a changed declaration
// that breaks a stub shows here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tools/BindingGenerator/DeclarationParser.h"
#include "tools/BindingGenerator/WrapperList.h"

namespace clientstubs {

using bindgen::Wire;

// A stub: its name, the wrapper's name where the binding kept another, the wire forms as
// "<result>(<parameters>)" (v void, T text, B truth, I 32-bit, L 64-bit, F float, D double,
// A address, N count) and whether its wrapper reports a null argument.
struct Stub {
    const char* name;
    const char* wrapper;
    const char* wires;
    bool checks;
};

// clang-format off
const Stub kStubs[] = {
    // svc::Cloud
    {"ServerUrlTestB_get", "", "T()", false},
    {"Cloud_setDefaultRequestTimeout", "", "v(I)", false},
    {"Cloud_initialize (publisher, product)", "Cloud_initialize_withProduct", "v(TT)", true},
    {"Cloud_initialize (publisher)", "Cloud_initialize_withPublisher", "v(T)", true},
    {"Cloud_initialize", "", "v()", false},
    {"Cloud_initializeWithPath (path)", "Cloud_initializeWithPath_withPath", "v(T)", true},
    {"Cloud_initializeWithPath", "", "v()", false},
    {"Cloud_update", "", "I()", false},
    {"Cloud_onResume", "", "v()", false},
    {"Cloud_onPause", "", "v()", false},
    {"Cloud_onOpenUrl (url, source)", "Cloud_openUrl_withSource", "v(TT)", true},
    {"Cloud_onOpenUrl (url)", "Cloud_openUrl", "v(T)", true},
    {"Cloud_onLifecycleEvent", "Cloud_notifyApplicationEvent", "v()", false},
    {"Cloud_setLogCallback", "", "v(A)", false},
    {"Cloud_enableStdoutLogging", "", "v()", false},
    {"Cloud_disableStdoutLogging", "", "v()", false},
    {"Cloud_onPlatformMessage", "Cloud_submitApplicationData", "v(TTA)", true},
    {"new_Cloud", "", "A()", false},
    {"delete_Cloud", "", "v(A)", false},
    // svc::TestDevice (a null identity is refused)
    {"new_TestDevice", "", "A(A)", true},
    {"delete_TestDevice", "", "v(A)", false},
    {"TestDevice_registerDevice", "", "v(ATA)", true},
    {"TestDevice_unregisterDevice", "", "v(ATA)", true},
    {"TestDevice_getDeviceCode", "", "T()", false},
    {"TestDevice_log", "", "v(TIT)", true},
    {"TestDevice_onRequestResult", "TestDevice_onDeviceResult", "v(AAB)", false},
    {"TestDevice_onRequestResult_base", "TestDevice_onDeviceResult_base", "v(AAB)", false},
    {"TestDevice_director_connect", "", "v(AA)", false},
    // The user records
    {"new_User_SocialNetworkProfile", "", "A()", false},
    {"User_SocialNetworkProfile_toString", "", "T(A)", false},
    {"User_SocialNetworkProfile_socialNetwork_set", "User_SocialNetworkProfile_network_set", "v(AI)", false},
    {"User_SocialNetworkProfile_socialNetwork_get", "User_SocialNetworkProfile_network_get", "I(A)", false},
    {"User_SocialNetworkProfile_uid_set", "User_SocialNetworkProfile_id_set", "v(AT)", true},
    {"User_SocialNetworkProfile_uid_get", "User_SocialNetworkProfile_id_get", "T(A)", false},
    {"User_SocialNetworkProfile_avatarUrl_set", "", "v(AT)", true},
    {"User_SocialNetworkProfile_avatarUrl_get", "", "T(A)", false},
    {"User_SocialNetworkProfile_name_set", "", "v(AT)", true},
    {"User_SocialNetworkProfile_name_get", "", "T(A)", false},
    {"delete_User_SocialNetworkProfile", "", "v(A)", false},
    {"User_AvatarAsset_id_set", "User_AvatarAsset_avatarId_set", "v(AT)", true},
    {"User_AvatarAsset_id_get", "User_AvatarAsset_avatarId_get", "T(A)", false},
    {"User_AvatarAsset_url_set", "", "v(AT)", true},
    {"User_AvatarAsset_url_get", "", "T(A)", false},
    {"User_AvatarAsset_hash_set", "", "v(AT)", true},
    {"User_AvatarAsset_hash_get", "", "T(A)", false},
    {"User_AvatarAsset_fileSize_set", "User_AvatarAsset_size_set", "v(AL)", false},
    {"User_AvatarAsset_fileSize_get", "User_AvatarAsset_size_get", "L(A)", false},
    {"User_AvatarAsset_imageSize_set", "User_AvatarAsset_dimension_set", "v(AI)", false},
    {"User_AvatarAsset_imageSize_get", "User_AvatarAsset_dimension_get", "I(A)", false},
    {"new_User_AvatarAsset", "", "A()", false},
    {"delete_User_AvatarAsset", "", "v(A)", false},
    {"User_getAccountId", "", "T(A)", false},
    {"User_getSocialNetworkProfiles", "", "A(A)", false},
    {"User_getName", "", "T(AI)", false},
    {"User_getAvatarUrl", "", "T(AII)", false},
    {"User_setAvatarAssets", "", "v(AA)", true},
    {"User_getAvatarAssets", "", "A(A)", false},
    {"User_toString", "", "T(A)", false},
    {"delete_User", "", "v(A)", false},
    // svc::UserProfile
    {"UserProfile_FIRST_NAME_get", "", "T()", false},
    {"UserProfile_LAST_NAME_get", "", "T()", false},
    {"UserProfile_BIRTHDAY_get", "", "T()", false},
    {"delete_UserProfile", "", "v(A)", false},
    {"UserProfile_getAccountId", "", "T(A)", false},
    {"UserProfile_getPublicAccountId", "", "T(A)", false},
    {"UserProfile_getNickName", "", "T(A)", false},
    {"UserProfile_getEmail", "", "T(A)", false},
    {"UserProfile_getValue", "UserProfile_getAttribute", "T(AT)", true},
    {"UserProfile_setValue", "UserProfile_setAttribute", "v(ATT)", true},
    {"UserProfile_getValues", "UserProfile_getAttributes", "A(A)", false},
    {"UserProfile_getPhoneNumberValues", "UserProfile_getPhoneNumberAttributes", "A(A)", false},
    {"UserProfile_setPhoneNumberValue", "UserProfile_setPhoneNumberAttribute", "v(ATT)", true},
    {"UserProfile_getFacebookValues", "UserProfile_getFacebookAttributes", "A(A)", false},
    {"UserProfile_getAvatarUrl", "UserProfile_getAvatarPath", "T(AI)", false},
    {"UserProfile_setAvatarUrl", "UserProfile_setAvatarPath", "v(AIT)", true},
    {"UserProfile_getAvatarAssets", "", "A(A)", false},
    {"UserProfile_getSocialNetworkProfile", "", "A(A)", false},
    {"UserProfile_getSocialNetworkProfiles", "", "A(A)", false},
    // svc::Ads
    {"delete_Ads", "", "v(A)", false},
    {"Ads_createAd (placement)", "Ads_createAd", "v(AT)", true},
    {"Ads_createAd (placement, handle)", "Ads_createAd_withRenderer", "v(ATA)", true},
    {"Ads_createAd (placement, int x, y, width, height)", "Ads_createAd_withRect", "v(ATIIII)", true},
    {"Ads_createAd (placement, float x, y, width, height)", "Ads_createAd_withRelativeRect", "v(ATFFFF)", true},
    {"Ads_createAd (placement, int x, y)", "Ads_createAd_withPosition", "v(ATII)", true},
    {"Ads_createAd (placement, float x, y)", "Ads_createAd_withRelativePosition", "v(ATFF)", true},
    {"Ads_startSession", "", "v(A)", false},
    {"Ads_show", "", "B(AT)", true},
    {"Ads_hide", "", "v(AT)", true},
    {"Ads_setCustomParams (map)", "Ads_setCustomParams", "v(AA)", true},
    {"Ads_setCustomParams (placement, map)", "Ads_setCustomParams_withPlacement", "v(ATA)", true},
    {"Ads_setStateChangedHandler", "", "v(AA)", false},
    {"Ads_setViewEventHandler", "", "v(AA)", false},
    {"Ads_addLinkActionHandler", "", "v(AA)", false},
    {"Ads_setRewardResultHandler", "", "v(AA)", false},
    {"Ads_getState", "", "I(AT)", true},
    {"Ads_handleClick", "", "v(AT)", true},
    {"Ads_trackEvent (placement, event)", "Ads_trackEvent", "v(ATI)", true},
    {"Ads_trackEvent (placement, event, text)", "Ads_trackEvent_withText", "v(ATIT)", true},
    {"Ads_refresh", "", "v(AT)", true},
    {"Ads_setRequestParams", "", "v(ATA)", true},
    // svc::AgeGenderQuery
    {"new_AgeGenderQuery (cancellable, title)", "new_AgeGenderQuery_withTitle", "A(BT)", true},
    {"new_AgeGenderQuery (cancellable)", "new_AgeGenderQuery_withCancellable", "A(B)", false},
    {"new_AgeGenderQuery", "", "A()", false},
    {"delete_AgeGenderQuery", "", "v(A)", false},
    {"AgeGenderQuery_setRequiresGender", "", "v(AB)", false},
    {"AgeGenderQuery_show", "", "v(AAA)", false},
    {"AgeGenderQuery_setTextColor", "", "v(AA)", true},
    {"AgeGenderQuery_setButtonTextColor", "", "v(AA)", true},
    {"AgeGenderQuery_setHighlightColor", "", "v(AA)", true},
    {"AgeGenderQuery_onCancelled", "AgeGenderQuery_onQueryCancelled", "v(AA)", false},
    {"AgeGenderQuery_onCancelled_base", "AgeGenderQuery_onQueryCancelled_base", "v(AA)", false},
    {"AgeGenderQuery_onCompleted", "AgeGenderQuery_onQueryCompleted", "v(AAITT)", true},
    {"AgeGenderQuery_onCompleted_base", "AgeGenderQuery_onQueryCompleted_base", "v(AAITT)", true},
    {"AgeGenderQuery_director_connect", "", "v(AAA)", false},
    {"new_AgeGenderQuery_Color (r, g, b, a)", "new_AgeGenderQuery_Color_withAlpha", "A(IIII)", false},
    {"new_AgeGenderQuery_Color (r, g, b)", "new_AgeGenderQuery_Color", "A(III)", false},
    {"AgeGenderQuery_Color_white", "AgeGenderQuery_Color_WHITE_get", "A()", false},
    {"AgeGenderQuery_Color_black", "AgeGenderQuery_Color_BLACK_get", "A()", false},
    {"AgeGenderQuery_Color_red", "AgeGenderQuery_Color_RED_get", "A()", false},
    {"AgeGenderQuery_Color_green", "AgeGenderQuery_Color_GREEN_get", "A()", false},
    {"AgeGenderQuery_Color_blue", "AgeGenderQuery_Color_BLUE_get", "A()", false},
    {"AgeGenderQuery_Color_yellow", "AgeGenderQuery_Color_YELLOW_get", "A()", false},
    {"AgeGenderQuery_Color_r_set", "", "v(AI)", false},
    {"AgeGenderQuery_Color_r_get", "", "I(A)", false},
    {"AgeGenderQuery_Color_g_set", "", "v(AI)", false},
    {"AgeGenderQuery_Color_g_get", "", "I(A)", false},
    {"AgeGenderQuery_Color_b_set", "", "v(AI)", false},
    {"AgeGenderQuery_Color_b_get", "", "I(A)", false},
    {"AgeGenderQuery_Color_a_set", "", "v(AI)", false},
    {"AgeGenderQuery_Color_a_get", "", "I(A)", false},
    {"delete_AgeGenderQuery_Color", "", "v(A)", false},
    // svc::Analytics
    {"delete_Analytics", "", "v(A)", false},
    {"Analytics_log (name, map)", "Analytics_log_withParams", "v(TA)", true},
    {"Analytics_log (name)", "Analytics_log", "v(T)", true},
    // svc::AppTrack
    {"AppTrack_Params_sdkName_set", "", "v(AT)", true},
    {"AppTrack_Params_sdkName_get", "", "T(A)", false},
    {"AppTrack_Params_publisherId_set", "", "v(AT)", true},
    {"AppTrack_Params_publisherId_get", "", "T(A)", false},
    {"AppTrack_Params_appId_set", "", "v(AT)", true},
    {"AppTrack_Params_appId_get", "", "T(A)", false},
    {"AppTrack_Params_debugMode_set", "", "v(AB)", false},
    {"AppTrack_Params_debugMode_get", "", "B(A)", false},
    {"new_AppTrack_Params", "", "A()", false},
    {"delete_AppTrack_Params", "", "v(A)", false},
    {"delete_AppTrack", "", "v(A)", false},
    {"AppTrack_trackEvent (event)", "AppTrack_trackEvent", "v(AI)", false},
    {"AppTrack_trackSale", "", "v(ATT)", true},
    {"AppTrack_trackEvent (token)", "AppTrack_trackToken", "v(AT)", true},
    {"AppTrack_setEventTokens", "", "v(AA)", true},
    // svc::Assets
    {"Assets_Info_name_set", "", "v(AT)", true},
    {"Assets_Info_name_get", "", "T(A)", false},
    {"Assets_Info_hash_set", "", "v(AT)", true},
    {"Assets_Info_hash_get", "", "T(A)", false},
    {"Assets_Info_url_set", "", "v(AT)", true},
    {"Assets_Info_url_get", "", "T(A)", false},
    {"Assets_Info_size_set", "", "v(AL)", false},
    {"Assets_Info_size_get", "", "L(A)", false},
    {"Assets_Info_toString", "", "T(A)", false},
    {"new_Assets_Info", "", "A()", false},
    {"delete_Assets_Info", "", "v(A)", false},
    {"delete_Assets", "", "v(A)", false},
    {"Assets_getAssetPath", "Assets_getFilePath", "T(AT)", true},
    {"Assets_assetLoadAsync (names, succeeded, failed, progress)", "Assets_load_withProgress", "v(AAAAA)", true},
    {"Assets_assetLoadAsync (names, succeeded, failed)", "Assets_load", "v(AAAA)", true},
    {"Assets_fetchAssetInfo (names, received, failed)", "Assets_fetchInfo_withNames", "v(AAAA)", true},
    {"Assets_fetchAssetInfo (received, failed)", "Assets_fetchInfo", "v(AAA)", false},
    {"Assets_getAssetHash", "Assets_getFileHash", "T(AT)", true},
    // The flow records and the flow director's callbacks
    {"Flow_Response_message_set", "", "v(AT)", true},
    {"Flow_Response_message_get", "", "T(A)", false},
    {"Flow_Response_code_set", "", "v(AI)", false},
    {"Flow_Response_code_get", "", "I(A)", false},
    {"new_Flow_Response", "", "A()", false},
    {"delete_Flow_Response", "", "v(A)", false},
    {"Flow_Participant_accountId_set", "", "v(AT)", true},
    {"Flow_Participant_accountId_get", "", "T(A)", false},
    {"Flow_Participant_status_set", "Flow_Participant_state_set", "v(AI)", false},
    {"Flow_Participant_status_get", "Flow_Participant_state_get", "I(A)", false},
    {"new_Flow_Participant", "", "A()", false},
    {"delete_Flow_Participant", "", "v(A)", false},
    {"Flow_onResponse", "Flow_onJoinResponse", "v(AAA)", true},
    {"Flow_onResponse_base", "Flow_onJoinResponse_base", "v(AAA)", true},
    {"Flow_onConnectionState", "Flow_onConnectionStateChanged", "v(AAI)", false},
    {"Flow_onConnectionState_base", "Flow_onConnectionStateChanged_base", "v(AAI)", false},
    {"Flow_onCreateResponse", "", "v(AAAT)", true},
    {"Flow_onCreateResponse_base", "", "v(AAAT)", true},
    {"Flow_onMessage", "Flow_onDataReceived", "v(AAA)", true},
    {"Flow_onMessage_base", "Flow_onDataReceived_base", "v(AAA)", true},
    {"Flow_onParticipant", "Flow_onParticipantChanged", "v(AAA)", true},
    {"Flow_onParticipant_base", "Flow_onParticipantChanged_base", "v(AAA)", true},
    {"Flow_onFlag", "Flow_onBooleanResult", "v(AAB)", false},
    {"Flow_onFlag_base", "Flow_onBooleanResult_base", "v(AAB)", false},
    // svc::Variant
    {"new_Variant", "", "A()", false},
    {"new_Variant (string)", "new_Variant_string", "A(T)", true},
    {"new_Variant (bool)", "new_Variant_bool", "A(B)", false},
    {"new_Variant (int)", "new_Variant_int", "A(I)", false},
    {"new_Variant (64-bit integer)", "new_Variant_int64", "A(L)", false},
    {"new_Variant (double)", "new_Variant_double", "A(D)", false},
    {"delete_Variant", "", "v(A)", false},
    {"Variant_getType", "", "I(A)", false},
    {"Variant_getString", "", "T(A)", false},
    {"Variant_getInt64", "", "L(A)", false},
    {"Variant_getDouble", "", "D(A)", false},
    {"Variant_getBool", "", "B(A)", false},
};
// clang-format on

char WireLetter(Wire wire) {
    switch (wire) {
        case Wire::Void: return 'v';
        case Wire::Text: return 'T';
        case Wire::Truth: return 'B';
        case Wire::Int32: return 'I';
        case Wire::UInt32: return 'U';
        case Wire::Int64: return 'L';
        case Wire::Float: return 'F';
        case Wire::Double: return 'D';
        case Wire::Address: return 'A';
        case Wire::Count: return 'N';
    }
    return '?';
}

std::string WiresOf(const bindgen::Wrapper& wrapper) {
    std::string text(1, WireLetter(wrapper.result));
    text += '(';
    for (const bindgen::WireParam& param : wrapper.params) text += WireLetter(param.wire);
    return text + ')';
}

// A wrapper reports a null argument when it tests one of its parameters other than its object.
bool ChecksArguments(const bindgen::Wrapper& wrapper) {
    for (const bindgen::WireParam& param : wrapper.params) {
        if (param.name == "self") continue;
        for (const std::string& line : wrapper.body)
            if (line.rfind("if (" + param.name + " == nullptr) { svc::bind::raise", 0) == 0) return true;
    }
    return false;
}

std::map<std::string, bindgen::Wrapper> EveryWrapper() {
    std::map<std::string, bindgen::Wrapper> wrappers;
    for (const auto& entry : std::filesystem::directory_iterator(BINDINGGEN_DECLARATIONS_DIR)) {
        if (entry.path().extension() != ".decl") continue;
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        bindgen::Declaration declaration = bindgen::ParseDeclaration(text.str(), entry.path().string());
        for (const bindgen::BoundClass& bound : declaration.classes)
            for (bindgen::Wrapper& wrapper : bindgen::BuildWrappers(bound)) wrappers[wrapper.name] = wrapper;
    }
    return wrappers;
}

}  // namespace clientstubs

TEST(ClientStubList, EveryStubOfTheClientClassesHasItsWrapperWithItsWiresAndChecks)
{
    const std::map<std::string, bindgen::Wrapper> wrappers = clientstubs::EveryWrapper();
    for (const clientstubs::Stub& stub : clientstubs::kStubs) {
        const std::string name = *stub.wrapper != '\0' ? stub.wrapper : stub.name;
        auto found = wrappers.find(name);
        if (found == wrappers.end()) {
            ADD_FAILURE() << stub.name << ": no wrapper " << name;
            continue;
        }
        EXPECT_EQ(clientstubs::WiresOf(found->second), stub.wires) << stub.name;
        EXPECT_EQ(clientstubs::ChecksArguments(found->second), stub.checks) << stub.name;
    }
}
