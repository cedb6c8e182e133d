/*
 * Reads the disk serial number into hdsn, which must hold HD_SN_LEN + 1 bytes, for the root user
 * only. get_hdsn tries smartctl first. A non-empty first line from /proc/scsi/scsi selects the
 * megaraid form of the command for the first readable device in kSmartctlDisks. When that fails,
 * get_hdsn_by_luck opens /dev/sda, asks for the ATA identity and falls back to a SCSI INQUIRY. All
 * system access goes through CProbeSystem. Failures return -1 with errno set and the reason in
 * g_errMsg.
 */
#include <linux/hdreg.h>
#include <scsi/sg.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "collect/probe_commands.h"
#include "collect/probe_errors.h"
#include "collect/terminal_info.h"

namespace {

constexpr char kScsiListCommand[] = "cat /proc/scsi/scsi";
constexpr int kScsiListLineSize = 512;

// One fixed command line per disk and form; a RAID controller hides the disk behind
// "-d megaraid,0".
struct SmartctlDisk {
  const char* device;
  const char* plainCommand;
  const char* raidCommand;
};

// The order of the entries is the order of preference: the first device that can be read is the
// only one queried.
constexpr SmartctlDisk kSmartctlDisks[] = {
    {"/dev/sda", "smartctl -a /dev/sda | grep Serial | awk -F ' ' '{print $3}'",
     "smartctl -a /dev/sda -d megaraid,0 | grep Serial | awk -F ' ' '{print $3}'"},
    {"/dev/hda", "smartctl -a /dev/hda | grep Serial | awk -F ' ' '{print $3}'",
     "smartctl -a /dev/hda -d megaraid,0 | grep Serial | awk -F ' ' '{print $3}'"},
    {"/dev/nvme0", "smartctl -a /dev/nvme0 | grep Serial | awk -F ' ' '{print $3}'",
     "smartctl -a /dev/nvme0 -d megaraid,0 | grep Serial | awk -F ' ' '{print $3}'"},
};

constexpr char kIdentityDevice[] = "/dev/sda";
constexpr char kKernelEmptyText[] = "can't read hdsn from kernel";

// A 6-byte SCSI INQUIRY asking for up to 255 bytes of standard data.
constexpr unsigned char kInquiryOperation = 0x12;
constexpr unsigned char kInquiryAllocationLength = 255;
constexpr int kInquiryCommandLength = 6;
// In a 6-byte SCSI command, byte 4 carries the allocation length, here 255.
constexpr int kInquiryAllocationByte = 4;
constexpr std::size_t kInquiryBufferSize = 8192;
// Standard INQUIRY data carries the product identification from byte 16.
constexpr std::size_t kProductIdOffset = 16;
// Also the limit on mx_sb_len, so the device writes at most this many sense bytes.
constexpr int SENSE_LEN = 255;

const SmartctlDisk* firstReadableDisk(CProbeSystem& system) {
  for (const SmartctlDisk& disk : kSmartctlDisks)
    if (system.canRead(disk.device)) return &disk;
  return nullptr;
}

// Copies up to HD_SN_LEN characters of a source that need not end in NUL.
void copySerial(char* hdsn, const char* source, std::size_t sourceSize) {
  // The bound is the smaller of the source size and HD_SN_LEN, so hdsn needs HD_SN_LEN + 1 bytes
  // for the NUL.
  const std::size_t length = strnlen(source, sourceSize < HD_SN_LEN ? sourceSize : HD_SN_LEN);
  std::memcpy(hdsn, source, length);
  hdsn[length] = '\0';
}

void copyIdentitySerial(char* hdsn, const hd_driveid& identity) {
  const char* serial = reinterpret_cast<const char*>(identity.serial_no);
  std::size_t skipped = 0;
  while (skipped < sizeof(identity.serial_no) && serial[skipped] == ' ') ++skipped;
  copySerial(hdsn, serial + skipped, sizeof(identity.serial_no) - skipped);
}

// The sense bytes as the error text, never read past what the device wrote.
void reportSense(const unsigned char (&sense)[SENSE_LEN], int written) {
  char text[SENSE_LEN + 1]{};
  // Clamps the written count: -1 becomes 0 and 300 becomes 255. The extra byte of text keeps the
  // result NUL-terminated, and a zero sense byte ends the text early.
  const std::size_t length = written < 0 ? 0 : (written > SENSE_LEN ? SENSE_LEN : written);
  std::memcpy(text, sense, length);
  SET_ERR_USR("get_hdsn_by_luck", text, true);
}

// The product identification of the disk's INQUIRY data; -1 when the request fails.
int copyInquiryProduct(CProbeSystem& system, int fd, char* hdsn) {
  std::vector<unsigned char> data(kInquiryBufferSize);
  unsigned char sense[SENSE_LEN]{};
  unsigned char command[kInquiryCommandLength] = {kInquiryOperation};
  command[kInquiryAllocationByte] = kInquiryAllocationLength;
  sg_io_hdr_t request{};
  request.interface_id = 'S';
  request.cmd_len = kInquiryCommandLength;
  request.cmdp = command;
  request.dxfer_direction = SG_DXFER_FROM_DEV;
  request.dxferp = data.data();
  request.dxfer_len = static_cast<unsigned int>(data.size());
  request.sbp = sense;
  request.mx_sb_len = SENSE_LEN;
  request.flags = SG_FLAG_LUN_INHIBIT;
  // A failed ioctl leaves errno set. A completed command with a non-zero SCSI status is handled
  // below instead, with EIO.
  if (system.control(fd, SG_IO, &request) < 0) {
    SET_ERR_C("get_hdsn_by_luck", errno);
    return -1;
  }
  if (request.status != 0) {
    reportSense(sense, request.sb_len_wr);
    return probe_failure(EIO);
  }
  copySerial(hdsn, reinterpret_cast<const char*>(data.data()) + kProductIdOffset, data.size() - kProductIdOffset);
  return 0;
}

void trimTrailingBlanks(char* text) {
  std::size_t length = std::strlen(text);
  while (length > 0 && text[length - 1] == ' ') text[--length] = '\0';
}

}  // namespace

int get_hdsn_from_smartctl(char* hdsn, CProbeSystem& system) {
  if (hdsn == nullptr) return probe_failure(EINVAL);
  char firstLine[kScsiListLineSize];
  if (read_command_line(system, kScsiListCommand, firstLine, sizeof(firstLine)) != 0) {
    SET_ERR_C(__func__, errno);
    return -1;
  }
  // Any output at all from the SCSI listing is taken to mean a RAID controller; an empty listing
  // selects the plain command.
  const bool behindRaid = firstLine[0] != '\0';
  const SmartctlDisk* disk = firstReadableDisk(system);
  if (disk == nullptr) return probe_failure(ENODEV);
  if (read_command_line(system, behindRaid ? disk->raidCommand : disk->plainCommand, hdsn, HD_SN_LEN + 1) != 0) {
    SET_ERR_C(__func__, errno);
    return -1;
  }
  // A command that runs but prints nothing still counts as failure, with ENODATA.
  return hdsn[0] == '\0' ? probe_failure(ENODATA) : 0;
}

int get_hdsn_by_luck(char* hdsn, CProbeSystem& system) {
  if (hdsn == nullptr) return probe_failure(EINVAL);
  const int fd = system.openDevice(kIdentityDevice);
  if (fd < 0) {
    SET_ERR_C(__func__, errno);
    return -1;
  }
  // The device is closed on every return path below, and errno is kept as the failing step left
  // it.
  CReleaseOnExit closer([&] { system.closeHandle(fd); });
  hd_driveid identity{};
  // The INQUIRY is tried only when the identity ioctl is refused; its own failure already set
  // g_errMsg and errno.
  if (system.control(fd, HDIO_GET_IDENTITY, &identity) == 0) {
    copyIdentitySerial(hdsn, identity);
  } else if (copyInquiryProduct(system, fd, hdsn) != 0) {
    return -1;
  }
  if (hdsn[0] == '\0') {
    SET_ERR_USR(__func__, kKernelEmptyText);
    return probe_failure(ENODATA);
  }
  // Trailing blanks are trimmed only after the empty check, so a serial made only of blanks
  // returns success with an empty string.
  trimTrailingBlanks(hdsn);
  return 0;
}

int get_hdsn(char* hdsn) { return get_hdsn(hdsn, CProbeSystem::real()); }

int get_hdsn(char* hdsn, CProbeSystem& system) {
  if (hdsn == nullptr) return probe_failure(EINVAL);
  if (!require_root(system, __func__)) return -1;
  // A smartctl failure is not reported on its own; the fallback's result and error text replace
  // it.
  if (get_hdsn_from_smartctl(hdsn, system) == 0) return 0;
  return get_hdsn_by_luck(hdsn, system);
}
