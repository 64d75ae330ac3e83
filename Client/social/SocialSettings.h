#pragma once
// The social services' settings, read from the bundle's information
// dictionary each time they are asked for:
//
//   "SocialServicesEnabled"  boolean; without true no network service is ever made
//   "SocialRequestTimeout"   seconds a network may take over its part of a
//                            multi-network request (60 when absent or not positive)
//   "TwitterAPIRoot"         the Twitter REST API's address ("scheme://host[:port]"), no default
//   "TwitterConsumerKey", "TwitterConsumerSecret"
//                            the application's credentials for the reverse
//                            authentication; never logged
//   "FacebookGraphAPIRoot"   the Graph API's address for avatar addresses; none by default
//   "FacebookAppID"          the Facebook application identifier

#include <string>

namespace svc {

bool socialServicesEnabled();
double socialRequestTimeoutSeconds();
std::string twitterApiRoot();
std::string twitterConsumerKey();
std::string twitterConsumerSecret();
std::string facebookGraphApiRoot();
std::string facebookAppId();

}
