#ifndef KORVA_API_ERROR_H
#define KORVA_API_ERROR_H

// The library's error codes by name. A request method that refuses a record returns one
// of them (-1 also when nothing could be sent), and nErrorID of the KORVAErrorRtnField
// that a callback receives for the refusal carries the same code. Each constant below
// follows its English text. All texts, in both languages, and what errorMsg holds of
// them: share/doc/KORVATraderApi/docs/ERROR_CODES.md of the installed package
// (docs/ERROR_CODES.md in the library's sources).
//
// Generated from src/errors/error_table.def by tools/error_codes_gen.cpp; do not edit.

namespace KORVASTRADOAPI {
namespace KORVAApiError {

// "Unknown error"
constexpr int UNKNOWN_ERR = -1;

// "The length of the account ID is longer than 12, please input again"
constexpr int LONG_ACCNTID = -2;

// "%s contains invalid charactor"
constexpr int INVAL_FEILD = -3;

// "%s is invalid price value"
constexpr int INVAL_PRICE = -4;

// "Invalid command"
constexpr int INVAL_CMD = -9;

// "Query frequency is too fast, this query operation is failed"
constexpr int FAST_RATE_QRY = -11;

// "The frequency of placing or canceling order is too fast, this order request operation is failed"
constexpr int FAST_RATE_ORD = -12;

// "Receive multiple invalid command requests, front will close this connection"
constexpr int ATTACK_ERR = -13;

// "The API version is too low, please upgrade"
constexpr int LOW_API = -14;

// "The version of the connected front is too low, please use correct API version"
constexpr int LOW_FRONT = -15;

// "Try to connect to md front using trade api"
constexpr int INVAL_TD_FRONT = -16;

// "Try to connect to trade front using md api"
constexpr int INVAL_MD_FRONT = -17;

// "The md front doesnot configure multicasting market data"
constexpr int MD_NO_MULTICAST = -18;

// "The connected md front does not support custom market data"
constexpr int NOT_SUPPORT_CUSTMD = -19;

// "The connected trader front does not support market maker"
constexpr int NOT_SUPPORT_QUOTE = -20;

// "Not market maker user, prohibit the operation"
constexpr int NON_MARKET_MAKER = -22;

// "Only one account allowed to login by one API instance"
constexpr int ONLY_LOGINED_ONE = -23;

// "Invalid custom category"
constexpr int INVAL_CUSTOM_CATE = -24;

// "Account ID is invalid"
constexpr int INVAL_ACCNTID = -28;

// "Account ID is empty"
constexpr int EMPTY_ACCNTID = -29;

// "Max session number limit by this account:%d"
constexpr int MAX_SESSION_LIMIT = -30;

// "Not login"
constexpr int NOT_LOGIN = -31;

// "This user ID [%s] already login"
constexpr int DUP_LOGIN = -32;

// "This kind user ID [%s] has approached max login limit, please use other IDs"
constexpr int LOGIN_LMT = -33;

// "Query exchange time failed, please login again to get exchange time"
constexpr int FAIL_EXCHG_TM = -34;

// "Not login or already logout"
constexpr int DUP_LOGOUT = -35;

// "Logout failed or already logout, please check"
constexpr int LOGOUT_FAIL = -36;

// "The trade server performance reaches to upper limit, please try again later"
constexpr int TD_SVR_LMT = -37;

// "Invalid contract"
constexpr int INVAL_CONTRACT = -38;

// "Empty contract"
constexpr int EMPTY_CONTRACT = -39;

// "Not subscribed or already unsubscribed the contract:%s"
constexpr int NO_SUBED_CONT = -40;

// "Not subscribed or already unsubscribed the exchange:%s"
constexpr int NO_SUBED_EXCHANGE = -41;

// "Invalid quote ID,please input again"
constexpr int INVAL_QUOTE = -42;

// "Local order ID or contract is invalid"
constexpr int INVAL_CONT_OR_LOCALID = -49;

// "Cannot find the order ID (%d) corresponding to the account ID"
constexpr int NO_KHH_TO_ORDID = -50;

// "The contract is incorrect to the order ID"
constexpr int INVAL_CONT_TO_ORDID = -51;

// "Cannot find the order ID for the contract"
constexpr int NO_ORDID_TO_CONT = -52;

// "Cannot find the order info by the local order ID"
constexpr int NO_ORD_TO_LOCALID = -53;

// "The local order ID is incorrect to the contract"
constexpr int INVAL_LOCALID_CONT = -54;

// "Both order ID and local ID are empty"
constexpr int EMPTY_ORD_ID = -55;

// "Cannot find any valid trade code"
constexpr int NO_TRADE_CODE = -56;

// "Please check the condition order configure file"
constexpr int CHK_COND_CONFIG = -57;

// "Cannot find the order info by the algorithm order ID"
constexpr int NO_ORD_TO_CONDID = -58;

// "The algorithm order ID is incorrect to the contract"
constexpr int INVAL_CONDID_CONT = -59;

// "The order is in placing, please try to cancel it again later"
constexpr int IN_THE_DECLARATION = -60;

// "The exchange does not support batch cancellation orders"
constexpr int NOT_SUP_CANCEL_ALL = -61;

// "Invalid transaction time, banned mass cancellation"
constexpr int INVAL_TIME_CANCEL_ALL = -62;

// "Cannot find the order ID for the order system ID(%s)"
constexpr int NO_SYSID_TO_ORDID = -63;

// "The buy sell type does not match the given order system ID"
constexpr int INVAL_BSTYPE_TO_SYSID = -64;

// "The local order ID already used"
constexpr int DUP_LOCAL_ID = -80;

// "Invalid order type"
constexpr int INVAL_ORD_TYPE = -81;

// "Invalid contract type"
constexpr int INVAL_CONT_TYPE = -82;

// "Arbitrage or roll over exchange order doesnot support the order within property"
constexpr int INVAL_PROP_TO_ARBI = -83;

// "Invalid investment type"
constexpr int INVAL_INVEST_TYPE = -84;

// "Invalid buy-sell flag"
constexpr int INVAL_BS_FLAG = -85;

// "Invalid open-close flag"
constexpr int INVAL_OC_FLAG = -86;

// "Invalid auto order flag"
constexpr int INVAL_AUTOORD_FLAG = -87;

// "Invalid order property"
constexpr int INVAL_ORD_PROPERTY = -88;

// "The local order ID must be positive number"
constexpr int NEGTIVE_LOCALID = -89;

// "The order type does not match the given contract"
constexpr int INVAL_ORDTYPE_TO_CONT = -90;

// "The contract type is incorrect to this contract"
constexpr int INVAL_CONT_TO_TYPE = -91;

// "During the continuous trading, banned under open automatically"
constexpr int OPENING_BANNED_AUTO = -92;

// "Buy only the profit (loss) price must be less than the principal price"
constexpr int PROFITLOSSPRICE_BUY = -93;

// "Sell the surplus (loss) than the entrusted price price"
constexpr int PROFITLOSSPRICE_SELL = -94;

// "Option not surpport profit (loss) price order"
constexpr int NOT_SUPPORT_OPT_PROFITLOSS = -95;

// "Only the CFFEX market orders to support the order property"
constexpr int ORD_PROPERTY_BY_ZJ = -96;

// "Inquiry instruction only support options contract"
constexpr int ONLY_SUPPORT_OPT_CON = -98;

// "Please use the common order insert interface for unilateral quotation"
constexpr int ONLY_SUPPORT_OPT_SHOULD = -99;

// "Send error data to trade front, please check"
constexpr int SEND_ERR_DATA = -102;

// "Not support trading order at this optimized-strado system"
constexpr int UNSUPPORT_CMD = -110;

// "This account cannot open a new position"
constexpr int FORBID_POSITION = -114;

// "Invalid comparison flag"
constexpr int INVAL_COMPARE_TYPE = -120;

// "Invalid price reference"
constexpr int INVAL_PRICE_REFERENCE = -121;

// "Invalid correlation property"
constexpr int INVAL_JOIN_TYPE = -122;

// "Invalid association number"
constexpr int INVAL_JOIN_NUM = -123;

// "Invalid order amount"
constexpr int INVAL_INSERT_AMOUNT = -124;

// "Invalid effective date"
constexpr int INVAL_EFFECTIVE_DATE = -125;

// "Invalid freezing type"
constexpr int INVAL_FREEZING_TYPE = -126;

// "The breakdown number is invalid"
constexpr int INVAL_BREAKDOWN_TIMES = -127;

// "The order price mismatches the float-price of the contract"
constexpr int INVAL_FLOAT_PRICE = -128;

// "The breakdown type is invalid"
constexpr int INVAL_BREAKDOWN_TYPE = -129;

// "The Conditional order type is invalid"
constexpr int INVAL_EXTORDER_TYPE = -130;

// "Invalid limit number"
constexpr int INVAL_LIMIT_NUMBER = -131;

// "Invalid comb status"
constexpr int INVAL_COMB_STATUS = -150;

// "Invalid comb amount"
constexpr int INVAL_COMB_AMOUNT = -151;

// "Invalid exchange code"
constexpr int INVAL_EXCHG = -200;

// "exchange code not support operate"
constexpr int NOSUPPORT_EXCHG = -232;

// "The contract is not from the specified exchange"
constexpr int INVAL_EXCHG_TO_CONT = -201;

// "Cannot find the contract info"
constexpr int NO_CONT_INFO = -202;

// "Invalid or empty trade code"
constexpr int INVAL_TRADE_CODE = -203;

// "Please check the order ID"
constexpr int INVAL_ORD_ID = -204;

// "The password length is longer than 15, and it must be digits or letters"
constexpr int INVAL_NEW_PWD = -205;

// "Queried empty data"
constexpr int EMPTY_DATA = -206;

// "Empty date when request confirm bill"
constexpr int EMPTY_CONFIRM_DATE = -207;

// "Please input correct confirm date, form:yyyy.mm.dd"
constexpr int INVAL_CONFIRM_DATE = -208;

// "Invalid confirm flag"
constexpr int INVAL_CONFIRM_FLAG = -209;

// "Invalid delegate state"
constexpr int INVAL_DELEGATE_STATE = -210;

// "The query command does not support arbitrage contracts"
constexpr int NOT_SUPPORT_ARBITAGE_QRY = -211;

// "Query frequency is too fast or the last querying was not finished"
constexpr int QRY_NOT_FINISH = -212;

// "The qdoOrderID is incorrect to the accountID"
constexpr int ACCOUNT_QDOID_MISMATCH = -213;

// "Cannot find the matched order info for the specified contract and order ID"
constexpr int NO_CONT_ORDID_TRADE = -214;

// "Cannot find the order info by the strado order ID"
constexpr int NO_ORD_TO_QDOID = -215;

// "The custom category is incorrect to the qdoOrderID"
constexpr int CUSTOM_QDOID_MISMATCH = -216;

// "The new password or old password can not be empty "
constexpr int INVAL_EMPTY_PWD = -217;

// "Invalid contract type can not be subscribed "
constexpr int INVAL_CONTYPE_FORQUOTE = -218;

// "Cannot find the optoffset info by the exchange ID and contract ID"
constexpr int NO_OPTOFFSET_TO_CONT = -219;

// "Cannot find the Performoffset info by the exchange ID and contract ID"
constexpr int NO_PEROFFSET_TO_CONT = -220;

// "Cannot find the CombPosition info"
constexpr int NO_POSI_INFO = -221;

// "Invalid transfer type"
constexpr int INVAL_TRANSFER_TYPE = -230;

// "Invalid transfer money amount:%lf"
constexpr int INVAL_TRANSFER_AMOUNT = -231;

// "Front communication exception"
constexpr int PLATFORM_EXCEPTION = -401;

// "Encrypt IP faild"
constexpr int ENCRYPT_IP_ERROR = -450;

// "Encrypt MAC faild"
constexpr int ENCRYPT_MAC_ERROR = -451;

// "Encrypt Password faild"
constexpr int ENCRYPT_PWD_ERROR = -452;

// "Encrypt old Password faild"
constexpr int ENCRYPT_OLD_PWD_ERROR = -453;

// "Encrypt new Password  faild"
constexpr int ENCRYPT_NEW_PWD_ERROR = -454;

// "Get Encrypt version faild"
constexpr int ENCRYPT_VERSION_ERROR = -455;

// "Get auth code faild"
constexpr int ENCRYPT_AUTHCODE_ERROR = -456;

// "Invalid APPID:%s"
constexpr int INVAL_APPID = -501;

// "Invalid relay APPID:%s"
constexpr int INVAL_RELAYAPPID = -502;

// "Not relay APPID:%s"
constexpr int NOT_RELAY_APPID = -503;

// "Getsysteminfo permission deniend"
constexpr int GETSYSINFO_PERMISSION_DENIEND = -504;

// "Getsysteminfo Invalid parameter"
constexpr int GETSYSINFO_INVAL_PARAMETER = -505;

// "Getsysteminfo decrypt error"
constexpr int GETSYSINFO_DECRYPT_ERR = -506;

// "Getsysteminfo format error"
constexpr int GETSYSINFO_FORMAT_ERR = -507;

// "Invalid parameter"
constexpr int INVAL_PARAMETER = -508;

// "Invalid remote ip"
constexpr int INVAL_REMOTEIP = -509;

// "Invalid remote port"
constexpr int INVAL_REMOTEPORT = -510;

// "Invalid login time"
constexpr int INVAL_LOGIN_TIME = -511;

// "Getsysteminfo empty"
constexpr int GETSYSINFO_EMPTY = -512;

}  // namespace KORVAApiError
}  // namespace KORVASTRADOAPI

#endif  // KORVA_API_ERROR_H
