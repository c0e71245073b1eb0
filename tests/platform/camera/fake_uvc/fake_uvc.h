#pragma once
// Simulated UVC cameras for tests, loaded with LD_PRELOAD: the library answers
// libudev's listing and monitoring, and open/ioctl/poll/mmap/munmap/close
// (also the raw syscalls libv4l2 makes) on /dev/videoN, so that libv4l2 and
// the program's own V4L2 code run unchanged without hardware.
//
// Configuration: the file named by ORVANTO_FAKE_UVC, read at the first use,
// or fake_uvc_configure() from inside the process. One camera per line:
//
//   camera node=0 vendor=0e96 product=a001 port=1-1 name=HD_Camera formats=hd
//   bus budget=24000000
//
// Camera keys: node (N of /dev/videoN), vendor and product (hex), port (the
// USB port path), name (the card name; '_' becomes a blank), formats ("hd",
// "std" or a list such as "MJPG:640x480@30/15,1280x1024@30;YUYV:640x480@30"),
// current ("YUYV:640x480@30", the format the driver holds at first),
// hugemenu=1 (a menu control whose maximum is INT32_MAX, with three items)
// and the switches below as key=1. "bus budget" is the bytes per second all streaming
// cameras may use together; a stream start past it fails with ENOSPC, as
// uvcvideo does when the USB bus lacks bandwidth.
//
// Switches (fake_uvc_set, or key=1 in the file):
//   plugged     0 pulls the camera out: calls fail with ENODEV, poll reports
//               POLLERR and POLLHUP, the listing leaves it out; 1 puts it
//               back with its power-up format and control values. Both send
//               a udev event to every monitor.
//   busy        another program holds the stream: S_FMT, S_PARM, REQBUFS and
//               STREAMON fail with EBUSY.
//   denied      open fails with EACCES (the user is not in group "video").
//   stall       the stream starts but delivers nothing.
//   stuck       every ioctl except the buffer queue blocks until cleared
//               (20 s at most).
//   nointervals the driver reports no frame intervals (ENUM_FRAMEINTERVALS
//               and G_PARM fail).
// What a stream may meet; the camera stays listed and its other calls work:
//   hangup      poll reports POLLHUP alone.
//   pollerr     poll reports POLLERR alone (a broken stream).
//   damaged     N: the next N frames are lost in transfer: DQBUF fails with
//               EIO and the driver takes the buffer back for a later frame.
//   errorflag   N: the next N frames are handed out complete but with
//               V4L2_BUF_FLAG_ERROR set.
//   dqbufgone   DQBUF fails with ENODEV (the camera went between poll and
//               DQBUF).
//   qbufgone    QBUF fails with ENODEV (the camera went while a frame was
//               out).
//
// Readings (fake_uvc_get): "streaming", "frames" (frames handed out),
// "changes" (calls that changed the device: S_FMT, S_PARM, S_CTRL, REQBUFS
// with buffers, STREAMON), "controlreads" (QUERYCTRL and G_CTRL calls),
// "damaged" and "errorflag" (the frames still to come so),
// "fourcc", "width", "height", "interval", and
// "ctrl:<decimal id>" for a control's value. With ORVANTO_FAKE_UVC_LOG set,
// every change is also appended to that file as one line.

#ifdef __cplusplus
extern "C" {
#endif

// Replaces the whole configuration (cameras already open keep their state if
// their node is still configured). Returns 0, or -1 for a text it cannot read.
int fake_uvc_configure(const char* text);
// Sets a switch of camera `node`; returns 0, or -1 for an unknown camera or key.
int fake_uvc_set(int node, const char* key, long value);
// A reading of camera `node`; -1 for an unknown camera or key.
long fake_uvc_get(int node, const char* key);

#ifdef __cplusplus
}
#endif
